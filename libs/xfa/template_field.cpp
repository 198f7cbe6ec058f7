/*
 * Turns one `field` element into an XfaField, and script elements into records that hold their
 * text without running it. read_xfa_field first settles which widget the `ui` element holds,
 * because the choice-list flags and the numeric flag depend on that kind, and then gathers value,
 * item lists, caption, access, pictures and scripts through the helpers above it. Missing or
 * unusable input leaves the model's default in place. The warnings vector belongs to the caller,
 * so entries already in it count against the cap applied here.
 */
#include "xfa/template_field.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

#include "xfa/template_reading.hpp"
#include "xfa/template_style.hpp"
#include "xfa/template_value.hpp"

namespace ts::xfa {

namespace {

constexpr std::size_t kMaxItems = 1000;
// Counts `event` elements, including those that hold no script.
constexpr std::size_t kMaxEvents = 64;
// Compared with the length of the caller's whole list, not with the number of warnings from one
// field.
constexpr std::size_t kMaxTemplateFieldWarnings = 100;

constexpr std::array<std::pair<std::string_view, XfaUiKind>, 10> kWidgets{{
    {"textEdit", XfaUiKind::TextEdit},
    {"numericEdit", XfaUiKind::NumericEdit},
    {"dateTimeEdit", XfaUiKind::DateTimeEdit},
    {"checkButton", XfaUiKind::CheckButton},
    {"choiceList", XfaUiKind::ChoiceList},
    {"button", XfaUiKind::Button},
    {"signature", XfaUiKind::Signature},
    {"imageEdit", XfaUiKind::ImageEdit},
    {"barcode", XfaUiKind::Barcode},
    {"passwordEdit", XfaUiKind::PasswordEdit},
}};

std::optional<std::string> trimmed_text(XmlNode element) {
    if (!element) return std::nullopt;
    const std::string text = element_text(element);
    const std::string_view kept = trimmed(text);
    if (kept.empty()) return std::nullopt;
    return std::string(kept);
}

bool is_true_value(std::optional<std::string_view> value) {
    return value == "1" || value == "true";
}

// `cut` is set but not cleared here, so one flag can cover several lists. A list of exactly 1000
// elements leaves it alone; meeting the 1001st sets it.
std::vector<std::string> read_item_texts(XmlNode items, bool& cut) {
    std::vector<std::string> texts;
    for (XmlNode child : children_of(items)) {
        if (!child.is_element()) continue;
        if (texts.size() == kMaxItems) {
            cut = true;
            break;
        }
        texts.push_back(element_text(child));
    }
    return texts;
}

bool saved_or_hidden(XmlNode items) {
    return attribute_value(items, "save") == "1" || attribute_value(items, "presence") == "hidden";
}

// Splits the field's `items` lists into what is shown and what is stored. The first list neither
// saved nor hidden is shown, and the first other list that is saved or hidden gives the stored
// values.
void read_items(XmlNode field, XfaField& read, std::vector<std::string>& warnings) {
    std::vector<XmlNode> lists;
    for (XmlNode child : children_of(field)) {
        if (child.is_element() && child.local_name() == "items") lists.push_back(child);
    }
    if (lists.empty()) return;
    auto display =
        std::ranges::find_if(lists, [](XmlNode items) { return !saved_or_hidden(items); });
    // With no plain list, the first one is shown even though it is marked saved or hidden.
    if (display == lists.end()) display = lists.begin();
    XmlNode save;
    for (auto at = lists.begin(); at != lists.end(); ++at) {
        // After that fallback the shown list is itself marked, so it has to be excluded; a lone
        // list with save="1" gives display items and no save items.
        if (at != display && saved_or_hidden(*at)) {
            save = *at;
            break;
        }
    }
    bool cut = false;
    read.display_items = read_item_texts(*display, cut);
    if (save) read.save_items = read_item_texts(save, cut);
    // Both lists share the flag, so a field adds at most one warning about its items.
    if (cut && warnings.size() < kMaxTemplateFieldWarnings) {
        const std::optional<std::string_view> name = attribute_value(field, "name");
        const std::string subject =
            name ? fmt::format("the choice list {}", *name) : std::string("a choice list");
        warnings.push_back(
            fmt::format("{} has more than {} items; the rest are left out", subject, kMaxItems));
    }
    // Pads a short save list from the display texts so that each display index has a stored value:
    // display {0, 1} with save {0} becomes save {0, 1}. An empty save list stays empty.
    if (!read.save_items.empty() && read.save_items.size() < read.display_items.size()) {
        for (std::size_t i = read.save_items.size(); i < read.display_items.size(); ++i) {
            read.save_items.push_back(read.display_items[i]);
        }
    }
}

std::optional<XfaCaption> read_caption(XmlNode caption, std::vector<std::string>& warnings) {
    if (!caption) return std::nullopt;
    XfaCaption read;
    const std::optional<std::string_view> placement = attribute_value(caption, "placement");
    // A missing or unknown placement keeps the default, Left.
    if (placement == "right") read.placement = XfaCaptionPlacement::Right;
    if (placement == "top") read.placement = XfaCaptionPlacement::Top;
    if (placement == "bottom") read.placement = XfaCaptionPlacement::Bottom;
    if (placement == "inline") read.placement = XfaCaptionPlacement::Inline;
    if (std::optional<double> reserve = measurement_attribute(caption, "reserve");
        reserve && *reserve >= 0) {
        read.reserve = reserve;
    }
    read.presence = presence_keyword(caption);
    read.value = read_xfa_value(child_element(caption, "value"), warnings);
    read.font = read_xfa_font(child_element(caption, "font"));
    read.para = read_xfa_para(child_element(caption, "para"));
    return read;
}

std::optional<XfaScript> labelled_script(XmlNode field, std::string_view owner, std::string label) {
    const XmlNode script = child_element(child_element(field, owner), "script");
    if (!script) return std::nullopt;
    return read_xfa_script(script, std::move(label));
}

std::optional<std::string> validation_message(XmlNode field) {
    const XmlNode message = child_element(child_element(field, "validate"), "message");
    XmlNode chosen;
    for (XmlNode child : children_of(message)) {
        // A `text` named scriptTest is preferred to the first `text` child. Once found it stands
        // even when blank, and the field then has no message.
        if (child.is_element() && child.local_name() == "text" &&
            attribute_value(child, "name") == "scriptTest") {
            chosen = child;
            break;
        }
    }
    if (!chosen) chosen = child_element(message, "text");
    return trimmed_text(chosen);
}

}  // namespace

XfaScript read_xfa_script(XmlNode script, std::string label) {
    XfaScript read;
    read.label = std::move(label);
    read.source = std::string(trimmed(element_text(script)));
    std::string type(attribute_value(script, "contentType").value_or(""));
    for (char& c : type) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // FormCalc is the fallback: a missing type, or one without "javascript" in some mix of ASCII
    // letter case, counts as FormCalc.
    read.formcalc = type.find("javascript") == std::string::npos;
    return read;
}

std::vector<XfaScript> read_xfa_events(XmlNode element) {
    std::vector<XfaScript> scripts;
    std::size_t considered = 0;
    for (XmlNode child : children_of(element)) {
        if (!child.is_element() || child.local_name() != "event") continue;
        // Counted before looking for a script, so the 65th `event` ends the walk even if earlier
        // ones held none.
        if (++considered > kMaxEvents) break;
        if (const XmlNode script = child_element(child, "script")) {
            scripts.push_back(read_xfa_script(
                script, std::string(attribute_value(child, "activity").value_or("click"))));
        }
    }
    return scripts;
}

XfaField read_xfa_field(XmlNode field, std::vector<std::string>& warnings) {
    XfaField read;
    read.props = read_xfa_common(field);
    const XmlNode ui = child_element(field, "ui");
    XmlNode widget;
    for (XmlNode child : children_of(ui)) {
        // The first element other than `extras` and `picture` is the widget, whatever its name;
        // with none, the kind stays TextEdit.
        if (child.is_element() && child.local_name() != "extras" &&
            child.local_name() != "picture") {
            widget = child;
            break;
        }
    }
    if (widget) {
        read.ui_kind = XfaUiKind::Other;
        for (const auto& [name, kind] : kWidgets) {
            if (widget.local_name() == name) read.ui_kind = kind;
        }
        read.ui_border = read_xfa_border(child_element(widget, "border"));
        read.ui_margin = read_xfa_insets(child_element(widget, "margin"));
        if (std::optional<double> size = measurement_attribute(widget, "size"); size && *size > 0) {
            read.check_size = size;
        }
        read.round_shape = attribute_value(widget, "shape") == "round";
        read.multi_line = is_true_value(attribute_value(widget, "multiLine"));
    }
    // For other widgets these three flags stay false. "always" opens the list without allowing
    // several choices, while "multiSelect" does both.
    if (read.ui_kind == XfaUiKind::ChoiceList) {
        const std::string_view open = attribute_value(widget, "open").value_or("onEntry");
        read.open_list = open == "multiSelect" || open == "always";
        read.multi_select = open == "multiSelect";
        read.text_entry = is_true_value(attribute_value(widget, "textEntry"));
    }
    const XmlNode value = child_element(field, "value");
    if (std::optional<std::string_view> max =
            attribute_value(child_element(value, "text"), "maxChars")) {
        // Zero, or text that does not parse as an unsigned number, leaves the field without a
        // limit.
        if (std::optional<std::uint64_t> count = parse_unsigned(trimmed(*max));
            count && *count > 0) {
            read.max_chars = count;
        }
    }
    read.value = read_xfa_value(value, warnings);
    // Either sign is enough, so a text editor over a `decimal` value counts as numeric.
    read.numeric = read.ui_kind == XfaUiKind::NumericEdit || child_element(value, "float") ||
                   child_element(value, "decimal") || child_element(value, "integer");
    read_items(field, read, warnings);
    read.caption = read_caption(child_element(field, "caption"), warnings);
    read.tooltip = trimmed_text(child_element(child_element(field, "assist"), "toolTip"));
    const std::optional<std::string_view> access = attribute_value(field, "access");
    if (access == "readOnly") read.access = XfaAccess::ReadOnly;
    if (access == "protected") read.access = XfaAccess::Protected;
    if (access == "nonInteractive") read.access = XfaAccess::NonInteractive;
    // Dates are shown in the display picture; the ui picture stands in for it.
    read.ui_picture = trimmed_text(child_element(child_element(field, "format"), "picture"));
    // A blank format picture counts as missing here, since trimmed_text returns none for it.
    if (!read.ui_picture && ui) read.ui_picture = trimmed_text(child_element(ui, "picture"));
    read.events = read_xfa_events(field);
    read.calculate = labelled_script(field, "calculate", "calculate");
    read.validate = labelled_script(field, "validate", "validate");
    read.validation_message = validation_message(field);
    return read;
}

}  // namespace ts::xfa
