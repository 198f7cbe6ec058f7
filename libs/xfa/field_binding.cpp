/*
 * Converts between form field values and the text in the datasets packet. data_values_for_fields
 * reads the data tree once and turns each node's text into the kind of value its entry holds;
 * fields_to_datasets goes the other way and hands all texts to store_datasets in one batch. Both
 * find a field's node through FieldPaths and take check values and date pictures from the field
 * dictionary with the same helpers, so that what one writes the other can read. When reading, an
 * entry's value only tells the kind of field; its content is ignored.
 */
#include "xfa/field_binding.hpp"

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/object_dictionary.hpp"
#include "xfa/date_picture.hpp"
#include "xfa/field_values.hpp"
#include "xfa/form_access.hpp"

namespace ts::xfa {

namespace {

// Bounds the lines joined from one list, counting non-blank values only.
constexpr std::size_t kMaxValueLines = 1'000;

// The first entry of `key`, fetched when it is a reference.
cos::SharedObject entry_of(const cos::Document& document, const cos::Dictionary& dict,
                           std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    return value == nullptr ? nullptr : cos::resolve_object(document, *value);
}

// A missing object and one that is not a string give the same empty result, so an entry of the
// wrong type counts as absent.
std::optional<std::string> text_of(const cos::SharedObject& object) {
    if (!object) return std::nullopt;
    const cos::PdfString* string = object->as_string();
    if (string == nullptr) return std::nullopt;
    return cos::decode_text_string(string->bytes);
}

// Field paths come resolved through the template when there is one.
class FieldPaths {
  public:
    // Reads a template only when the caller passes none. That happens once per object, which is
    // why callers build one FieldPaths before their loop. If the read fails, resolver_ stays empty
    // and of() merely splits the name.
    FieldPaths(const cos::Document& document, const XfaTemplate* form_template)
        : document_(document) {
        if (form_template == nullptr) {
            if (auto read = read_xfa_template(document)) owned_ = std::move(*read);
            form_template = owned_ ? &*owned_ : nullptr;
        }
        if (form_template != nullptr) resolver_.emplace(form_template->root);
    }

    // The path must be worked out before som is moved into the result.
    std::pair<std::string, std::vector<SomSegment>> of(const XfaFieldEntry& entry) {
        std::string som = som_name_of_field(document_, entry);
        std::vector<SomSegment> path = resolver_ ? resolver_->resolve(som) : split_som_path(som);
        return {std::move(som), std::move(path)};
    }

  private:
    // Held by reference, so the document has to outlive this object.
    const cos::Document& document_;
    std::optional<XfaTemplate> owned_;
    std::optional<SomPathResolver> resolver_;
};

// The first on-state of a widget's normal appearance.
std::optional<std::string> on_state_of(const cos::Document& document,
                                       const cos::Dictionary& widget) {
    const cos::SharedObject appearance = entry_of(document, widget, "AP");
    const cos::Dictionary* ap = appearance ? cos::dictionary_of(*appearance) : nullptr;
    if (ap == nullptr) return std::nullopt;
    const cos::SharedObject normal = entry_of(document, *ap, "N");
    const cos::Dictionary* states = normal ? cos::dictionary_of(*normal) : nullptr;
    if (states == nullptr) return std::nullopt;
    // Each key here names a state. "Off" is passed over, as it stands for the unselected button,
    // and a widget with no other state gives nothing.
    for (const cos::DictEntry& state : states->entries) {
        if (state.key != "Off") return base::utf8_lossy(state.key);
    }
    return std::nullopt;
}

// The data value a radio group's selection `selected` stands for.
std::string radio_data_value(const cos::Document& document, const XfaFieldEntry& entry,
                             const std::string& selected) {
    const cos::SharedObject field = cos::get_object(document, entry.number);
    const cos::Dictionary* dict = cos::dictionary_of(*field);
    if (dict == nullptr) return selected;
    std::vector<cos::SharedObject> widgets;
    const cos::SharedObject kids = entry_of(document, *dict, "Kids");
    // A field without a Kids array is taken as its own single widget.
    if (kids && kids->as_array() != nullptr) {
        for (const cos::Object& kid : *kids->as_array()) {
            widgets.push_back(cos::resolve_object(document, kid));
        }
    } else {
        widgets.push_back(field);
    }
    for (const cos::SharedObject& widget : widgets) {
        const cos::Dictionary* widget_dict = cos::dictionary_of(*widget);
        if (widget_dict == nullptr) continue;
        const std::optional<std::string> on_value =
            text_of(entry_of(document, *widget_dict, "TSOn"));
        // The selection may name an on-state: with states Off and B and a TSOn of "2", "B" becomes
        // "2". A widget without TSOn yields the state name itself.
        if (on_state_of(document, *widget_dict) == selected) return on_value.value_or(selected);
        // The selection may also be a data value already, since data_values_for_fields hands out
        // radio values in that form. "2" then stays "2". Both tests run on one widget before the
        // next is tried, so the first match in order decides.
        if (on_value == selected) return selected;
    }
    // A selection that fits no widget is stored as it stands.
    return selected;
}

// Gives the text to store for one field. Every alternative of the variant needs a branch here, as
// std::visit instantiates the lambda for each.
std::string data_value_of(const cos::Document& document, const XfaFieldEntry& entry) {
    return std::visit(
        [&](const auto& value) -> std::string {
            using Kind = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Kind, XfaFieldValue::Text>) {
                if (auto picture =
                        date_picture_of_field(document, entry.number, entry.generation)) {
                    // Text that does not fit the picture is kept as typed: "3/7/2024" under
                    // "mm/dd/yyyy" falls through to the plain return.
                    if (auto date = parse_date_by_picture(value.text, *picture)) return *date;
                }
                return value.text;
            } else if constexpr (std::is_same_v<Kind, XfaFieldValue::Check>) {
                const CheckValues values =
                    check_values_of_field(document, entry.number, entry.generation);
                // An unchecked box yields its off value, by default an empty text, so that
                // clearing it replaces an earlier on value in the data.
                return value.on ? values.on : values.off;
            } else if constexpr (std::is_same_v<Kind, XfaFieldValue::Radio>) {
                if (!value.value || *value.value == "Off") return "";
                return radio_data_value(document, entry, *value.value);
            } else {
                // Reached only for Other, which fields_to_datasets skips before it asks for a
                // value.
                return "";
            }
        },
        entry.value.value);
}

// A node whose children are all "value" holds a list.
std::optional<std::string> value_of_data_node(const XfaDataNode* at) {
    if (at == nullptr) return std::nullopt;
    // The test for empty children matters: all_of holds for an empty range, so a plain leaf would
    // otherwise lose its text to an empty join.
    const bool all_values =
        !at->children.empty() && std::ranges::all_of(at->children, [](const XfaDataNode& child) {
            return child.name == "value";
        });
    if (!all_values) return at->text;
    std::string joined;
    std::size_t taken = 0;
    for (const XfaDataNode& child : at->children) {
        const std::string_view text = base::trim_white_space(child.text);
        if (text.empty()) continue;
        // The count is compared before it grows, so exactly 1000 texts are joined and the next
        // non-blank one ends the loop.
        if (taken++ == kMaxValueLines) break;
        if (!joined.empty()) joined += '\n';
        joined += text;
    }
    return joined;
}

}  // namespace

std::optional<std::string> data_value_at_path(const XfaDataNode& node,
                                              const std::vector<SomSegment>& path) {
    return value_of_data_node(data_node_at_path(node, path));
}

// An entry whose object is no dictionary, or whose TSSom is missing or not a string, goes by its
// full name.
std::string som_name_of_field(const cos::Document& document, const XfaFieldEntry& entry) {
    const cos::SharedObject field = cos::get_object(document, entry.number);
    const cos::Dictionary* dict = cos::dictionary_of(*field);
    if (dict == nullptr) return entry.name;
    return text_of(entry_of(document, *dict, "TSSom")).value_or(entry.name);
}

// Starts from "1" for on and empty for off, and keeps these unless TSItems holds at least one
// string. The field is looked up by number alone; the generation is not used.
CheckValues check_values_of_field(const cos::Document& document, std::uint32_t number,
                                  std::uint16_t) {
    CheckValues values{"1", ""};
    const cos::SharedObject field = cos::get_object(document, number);
    const cos::Dictionary* dict = cos::dictionary_of(*field);
    const cos::SharedObject items = dict ? entry_of(document, *dict, "TSItems") : nullptr;
    if (!items || items->as_array() == nullptr) return values;
    std::vector<std::string> texts;
    for (const cos::Object& item : *items->as_array()) {
        // Items that are not strings are skipped without taking a place: [(Yes) /N (No)] gives
        // "Yes" and "No". The first string is on, the second off.
        if (const cos::PdfString* string = item.as_string()) {
            texts.push_back(cos::decode_text_string(string->bytes));
            if (texts.size() == 2) break;
        }
    }
    // Replaces both defaults together, so a single item leaves the off value empty.
    if (!texts.empty()) values = {texts[0], texts.size() > 1 ? texts[1] : ""};
    return values;
}

// Follows AA, F and JS down from the field dictionary, and a missing or mistyped link at any step
// ends in no picture. As in check_values_of_field, the generation plays no part.
std::optional<std::string> date_picture_of_field(const cos::Document& document,
                                                 std::uint32_t number, std::uint16_t) {
    const cos::SharedObject field = cos::get_object(document, number);
    const cos::Dictionary* dict = cos::dictionary_of(*field);
    const cos::SharedObject actions = dict ? entry_of(document, *dict, "AA") : nullptr;
    const cos::Dictionary* actions_dict = actions ? cos::dictionary_of(*actions) : nullptr;
    const cos::SharedObject format =
        actions_dict ? entry_of(document, *actions_dict, "F") : nullptr;
    const cos::Dictionary* format_dict = format ? cos::dictionary_of(*format) : nullptr;
    const std::optional<std::string> script =
        format_dict ? text_of(entry_of(document, *format_dict, "JS")) : std::nullopt;
    if (!script) return std::nullopt;
    const std::size_t call = script->find("AFDate_FormatEx(");
    if (call == std::string::npos) return std::nullopt;
    // Only double quotes delimit the picture, and the next one after the opening quote ends it; a
    // script that uses single quotes gives nothing.
    const std::size_t open = script->find('"', call);
    if (open == std::string::npos) return std::nullopt;
    const std::size_t close = script->find('"', open + 1);
    if (close == std::string::npos) return std::nullopt;
    // Both quotes are left out. For AFDate_FormatEx("mm/dd/yyyy") they stand at 16 and 27, so 27 -
    // 16 - 1 = 10 characters are taken from position 17.
    return script->substr(open + 1, close - open - 1);
}

// Pairs keep the order of the entries but can be fewer, so a caller has to match them by name and
// not by position.
std::vector<std::pair<std::string, XfaFieldValue>> data_values_for_fields(
    const cos::Document& document, const XfaTemplate* form_template,
    const std::vector<XfaFieldEntry>& entries) {
    std::vector<std::pair<std::string, XfaFieldValue>> values;
    const std::optional<XfaDataNode> data = read_xfa_datasets(document);
    // Returns before FieldPaths is built, so no template is read when there is no data.
    if (!data) return values;
    FieldPaths paths(document, form_template);
    DataPathIndex index;
    for (const XfaFieldEntry& entry : entries) {
        if (std::holds_alternative<XfaFieldValue::Other>(entry.value.value)) continue;
        const std::optional<std::string> value =
            value_of_data_node(index.find(*data, paths.of(entry).second));
        // A missing node is not the same as an empty one: an empty node still gives a pair, which
        // carries an empty value for the field.
        if (!value) continue;
        XfaFieldValue converted;
        if (std::holds_alternative<XfaFieldValue::Text>(entry.value.value)) {
            const auto picture = date_picture_of_field(document, entry.number, entry.generation);
            // A stored value that is no date passes through format_date_by_picture unchanged, so
            // text that was kept as typed when written shows as typed again.
            converted.value =
                XfaFieldValue::Text{picture ? format_date_by_picture(*value, *picture) : *value};
        } else if (std::holds_alternative<XfaFieldValue::Check>(entry.value.value)) {
            const CheckValues check =
                check_values_of_field(document, entry.number, entry.generation);
            converted.value = XfaFieldValue::Check{checkbox_value_is_on(*value, check.on)};
        } else {
            const std::string_view trimmed = base::trim_white_space(*value);
            // Blank data means that nothing is selected. Otherwise the value is the data's own
            // text, which can differ from the widget's on-state name.
            converted.value = XfaFieldValue::Radio{
                trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed)};
        }
        values.emplace_back(entry.name, std::move(converted));
    }
    return values;
}

// The document is only read while the batch is gathered; the one call at the end is what changes
// it. An error from there is returned as it is.
std::expected<StoreOutcome, XfaError> fields_to_datasets(cos::Document& document,
                                                         const XfaTemplate* form_template,
                                                         const std::vector<XfaFieldEntry>& entries,
                                                         std::optional<cos::Reference> reusable) {
    FieldPaths paths(document, form_template);
    DatasetsBatch batch;
    for (const XfaFieldEntry& entry : entries) {
        if (std::holds_alternative<XfaFieldValue::Other>(entry.value.value)) continue;
        auto [som, path] = paths.of(entry);
        // Without a step in its path a field names no node to write to.
        if (path.empty()) continue;
        batch.values.push_back(
            {std::move(som), std::move(path), data_value_of(document, entry), false});
    }
    return store_datasets(document, {std::move(batch)}, reusable);
}

}  // namespace ts::xfa
