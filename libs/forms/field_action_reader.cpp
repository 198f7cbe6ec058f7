// Reading widget actions and labelling them (see field_actions.hpp).
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <utility>

#include "base/overloaded.hpp"
#include "base/utf8.hpp"
#include "forms/action_script.hpp"
#include "forms/field_actions.hpp"
#include "forms/field_lookup.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

// A null value, a missing object and a non-string all come back as empty text, so a caller can
// hand over the result of dict_get unchecked. /URI 5 gives an address of "".
std::string resolved_string_text(const cos::Document& document, const cos::Object* value) {
    if (!value) return {};
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::PdfString* text = resolved->as_string();
    return text ? cos::decode_text_string(text->bytes) : std::string{};
}

// Turns an explicit destination into a zero-based page index by finding its first element in
// `pages`. With the pages 3, 4 and 5, /D [5 0 R /XYZ 0 792 0] gives 2. A named destination such as
// (chapter1), or a reference to something that is not a page, gives nothing, and the caller then
// leaves the action out.
std::optional<FieldAction> read_go_to(const cos::Document& document, const cos::Dictionary& action,
                                      const std::vector<cos::Reference>& pages) {
    const cos::Object* d = cos::dict_get(action, "D");
    if (!d) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *d);
    const cos::Array* dest = resolved->as_array();
    // The first element is not resolved: its reference is the very thing compared, so an array
    // starting with anything else is no usable target.
    if (!dest || dest->empty() || !dest->front().as_ref()) return std::nullopt;
    const cos::Reference target = *dest->front().as_ref();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // An entry with object number 0 cannot match, but it still takes up an index, so the pages
        // after it keep their true positions.
        if (pages[i].number != 0 && pages[i] == target) return FieldAction{FieldAction::GoTo{i}};
    }
    return std::nullopt;
}

// Nothing comes back for an object that is no dictionary, for an /S that is missing or not a name,
// and for a GoTo without a known page. Each other action is returned even when its payload is
// unreadable, with that payload empty.
std::optional<FieldAction> read_action(const cos::Document& document, const cos::Object& object,
                                       const std::vector<cos::Reference>& pages,
                                       StreamTexts& streams) {
    const cos::SharedObject loaded = cos::resolve_object(document, object);
    const cos::Dictionary* action = dictionary_of(*loaded);
    if (!action) return std::nullopt;
    const auto type = cos::dict_get_name(*action, "S");
    if (!type) return std::nullopt;
    if (*type == "JavaScript") {
        // The script reader gets the object as passed in, possibly still a reference, rather than
        // the resolved dictionary. A script it cannot read becomes "", so the trigger still shows
        // up as a JavaScript action.
        return FieldAction{
            FieldAction::JavaScript{action_script_text(document, object, streams).value_or("")}};
    }
    if (*type == "URI") {
        return FieldAction{
            FieldAction::Uri{resolved_string_text(document, cos::dict_get(*action, "URI"))}};
    }
    // A missing key and a value without strings both end as an empty list.
    auto texts = [&](std::string_view key) {
        const cos::Object* value = cos::dict_get(*action, key);
        return value ? object_text_list(document, *value) : std::vector<std::string>{};
    };
    if (*type == "ResetForm") return FieldAction{FieldAction::ResetForm{texts("Fields")}};
    if (*type == "Named") {
        // Only a PDF name counts here: /N (Print) is a string and gives an empty menu item.
        const auto name = cos::dict_get_name(*action, "N");
        return FieldAction{FieldAction::Named{name ? base::utf8_lossy(*name) : std::string{}}};
    }
    if (*type == "GoTo") return read_go_to(document, *action, pages);
    if (*type == "Hide") {
        const cos::Object* h = cos::dict_get(*action, "H");
        // Anything that is not a boolean counts as true, the PDF default for /H. So /H 0 hides,
        // and only /H false shows.
        const bool* flag = h ? h->as_bool() : nullptr;
        return FieldAction{FieldAction::Hide{texts("T"), flag ? *flag : true}};
    }
    if (*type == "SubmitForm") {
        const cos::Object* f = cos::dict_get(*action, "F");
        // submit_target_text looks at the object it is given without following a reference, so /F
        // has to be resolved first.
        std::optional<std::string> target =
            f ? submit_target_text(document, *cos::resolve_object(document, *f)) : std::nullopt;
        return FieldAction{FieldAction::Submit{target.value_or("")}};
    }
    // The type name itself is kept for action types not handled above, and describe_field_action
    // later returns it as the label: /S /Launch reads "Launch".
    return FieldAction{FieldAction::Other{base::utf8_lossy(*type)}};
}

}  // namespace

// References are followed for the value itself and for each array item. Items that are not strings
// leave no gap: [(a) 7 (b)] gives "a" and "b". Nested arrays are not opened.
std::vector<std::string> object_text_list(const cos::Document& document,
                                          const cos::Object& object) {
    std::vector<std::string> texts;
    const cos::SharedObject resolved = cos::resolve_object(document, object);
    if (const cos::PdfString* text = resolved->as_string()) {
        texts.push_back(cos::decode_text_string(text->bytes));
    } else if (const cos::Array* items = resolved->as_array()) {
        for (const cos::Object& item : *items) {
            const cos::SharedObject element = cos::resolve_object(document, item);
            if (const cos::PdfString* text = element->as_string()) {
                texts.push_back(cos::decode_text_string(text->bytes));
            }
        }
    }
    return texts;
}

std::optional<std::string> submit_target_text(const cos::Document& document,
                                              const cos::Object& object) {
    if (const cos::PdfString* text = object.as_string())
        return cos::decode_text_string(text->bytes);
    const cos::Dictionary* spec = dictionary_of(object);
    const cos::Object* f = spec ? cos::dict_get(*spec, "F") : nullptr;
    // Nothing, as opposed to "", tells the caller that there is no readable target at all.
    if (!f) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *f);
    const cos::PdfString* text = resolved->as_string();
    if (!text) return std::nullopt;
    return cos::decode_text_string(text->bytes);
}

std::expected<std::vector<TriggeredAction>, FormError> read_field_actions(
    const cos::Document& document, std::string_view full_name) {
    const auto field = field_named(document, full_name);
    if (!field) return std::unexpected(field.error());
    std::vector<TriggeredAction> actions;
    // A field without widgets is no error; its action list is just empty. Only the lookup of the
    // field can make this function fail.
    if (field->widgets.empty()) return actions;
    const cos::SharedObject widget =
        cos::get_object(document, field->widgets.front().object.number);
    const cos::Dictionary* dict = dictionary_of(*widget);
    if (!dict) return actions;
    const cos::Object* aa_entry = cos::dict_get(*dict, "AA");
    const std::optional<cos::Dictionary> aa =
        aa_entry ? cos::resolve_dict(document, *aa_entry) : std::nullopt;
    const std::vector<cos::Reference> pages = page_ref_list(document);
    // One cache object serves all triggers of this call, since each read_action gets the same one.
    StreamTexts streams;
    for (const TriggerKey& trigger : kWidgetTriggers) {
        const cos::Object* object = nullptr;
        // For mouse-up, /U in /AA is consulted only when /A is absent. An /A that is present but
        // unreadable still takes precedence, and the trigger is then left out.
        if (trigger.trigger == WidgetTrigger::MouseUp) object = cos::dict_get(*dict, "A");
        if (!object && aa) object = cos::dict_get(*aa, trigger.key);
        if (!object) continue;
        if (auto action = read_action(document, *object, pages, streams)) {
            actions.emplace_back(trigger.trigger, std::move(*action));
        }
    }
    return actions;
}

// The visitor needs a matching lambda for each alternative of the variant, so adding an action
// type without a label here does not compile.
std::string describe_field_action(const FieldAction& action) {
    return std::visit(
        base::Overloaded{
            [](const FieldAction::JavaScript&) { return std::string("Run a JavaScript"); },
            [](const FieldAction::Uri& uri) {
                return fmt::format("Open a web link: {}", uri.address);
            },
            [](const FieldAction::ResetForm& reset) {
                // Without names the label ends early, which avoids a colon with nothing behind it.
                if (reset.names.empty()) return std::string("Reset a form");
                return fmt::format("Reset a form: {}", fmt::join(reset.names, ", "));
            },
            [](const FieldAction::Named& named) {
                return fmt::format("Execute a menu item: {}", named.name);
            },
            [](const FieldAction::GoTo& go) {
                // The stored page index starts at 0 and the label counts from 1: index 2 reads
                // "page 3".
                return fmt::format("Go to a page view: page {}", go.page + 1);
            },
            [](const FieldAction::Hide& hide) {
                return fmt::format("{} a field: {}", hide.hide ? "Hide" : "Show",
                                   fmt::join(hide.names, ", "));
            },
            [](const FieldAction::Submit& submit) {
                return fmt::format("Submit a form: {}", submit.target);
            },
            [](const FieldAction::Other& other) { return other.type; },
        },
        action.value);
}

}  // namespace ts::forms
