/*
 * Turns a push button's stored action into one ButtonAction, or nothing when it has no usable one.
 * read_button_action takes a single action object, from the field itself or else from its widgets
 * in order, resolves it and picks a reader by the action's /S name. JavaScript text is handed on
 * to parse_button_script. Hide targets are named through field_full_name, which climbs /Parent
 * links to build dotted names.
 */
#include "forms/button_action.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "forms/action_script.hpp"
#include "forms/button_script.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

// Items of /State read for a layer-state action.
constexpr std::size_t kMaxLayerStateItems = 1024;
// Dictionaries a full-name walk visits at most.
constexpr std::size_t kMaxNameWalk = 65;

std::optional<std::string> resolved_text(const cos::Document& document, const cos::Object& object) {
    return object_text_or(document, std::nullopt, object);
}

// The default is true, for a missing key as well as for a value that is not a boolean, so /H and
// /PreserveRB are switched off by an explicit false.
bool resolved_flag(const cos::Document& document, const cos::Dictionary& dict,
                   std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return true;
    const bool* flag = cos::resolve_object(document, *value)->as_bool();
    return flag ? *flag : true;
}

// The target may be one field or an array. A reference gives the field's full name, or the
// referenced object's text when no name can be built; other values give their own text. For [21 0
// R (x) /y 5], where 21 is c under p, the names are p.c, x and y, and the 5 is dropped.
std::vector<std::string> hide_names(const cos::Document& document, const cos::Object* target) {
    std::vector<std::string> names;
    if (!target) return names;
    auto referenced_name = [&](cos::Reference ref) {
        if (auto full = field_full_name(document, ref)) return full;
        return object_text(*cos::get_object(document, ref.number));
    };
    cos::SharedObject resolved = cos::resolve_object(document, *target);
    if (const cos::Array* items = resolved->as_array()) {
        for (const cos::Object& item : *items) {
            std::optional<std::string> name =
                item.as_ref() ? referenced_name(*item.as_ref()) : object_text(item);
            if (name) names.push_back(std::move(*name));
        }
        return names;
    }
    // Goes back to the unresolved target, since the parent walk needs the reference and not the
    // dictionary it leads to.
    std::optional<std::string> name =
        target->as_ref() ? referenced_name(*target->as_ref()) : object_text(*target);
    if (name) names.push_back(std::move(*name));
    return names;
}

// A missing /Fields still gives a reset, with an empty list. Referenced fields are listed by their
// own /T, so a field c under p is entered as c, while hide_names would give p.c.
std::optional<ButtonAction> reset_form(const cos::Document& document,
                                       const cos::Dictionary& action) {
    ButtonAction::ResetForm reset;
    if (const cos::Object* fields = cos::dict_get(action, "Fields")) {
        cos::SharedObject resolved = cos::resolve_object(document, *fields);
        if (const cos::Array* items = resolved->as_array()) {
            for (const cos::Object& item : *items) {
                if (const cos::Reference* ref = item.as_ref()) {
                    cos::SharedObject field = cos::get_object(document, ref->number);
                    const cos::Dictionary* dict = dictionary_of(*field);
                    const cos::Object* t = dict ? cos::dict_get(*dict, "T") : nullptr;
                    if (auto name = t ? object_text(*t) : std::nullopt) {
                        reset.fields.push_back(std::move(*name));
                    }
                } else if (auto name = object_text(item)) {
                    reset.fields.push_back(std::move(*name));
                }
            }
        }
    }
    if (const cos::Object* flags = cos::dict_get(action, "Flags")) {
        const auto value = object_integer(document, *flags);
        // Bit 1 alone decides: /Flags 3 gives 3 & 1 = 1 and sets exclude, /Flags 2 gives 0, and a
        // value with no integer counts as not set.
        reset.exclude = value && (*value & 1);
    }
    return ButtonAction{std::move(reset)};
}

// A mode name in /State applies to the references after it, up to the next name. [30 0 R /ON 31 0
// R /Foo 32 0 R /Toggle 33 0 R] gives On for 31 and Toggle for 33; 30 comes before a mode, and 32
// follows an unknown one.
std::optional<ButtonAction> layer_state(const cos::Document& document,
                                        const cos::Dictionary& action) {
    ButtonAction::SetLayerState state;
    if (const cos::Object* list = cos::dict_get(action, "State")) {
        cos::SharedObject resolved = cos::resolve_object(document, *list);
        if (const cos::Array* items = resolved->as_array()) {
            // No mode until the first ON, OFF or Toggle.
            LayerStateMode mode = LayerStateMode::On;
            bool has_mode = false;
            const std::size_t count = std::min(items->size(), kMaxLayerStateItems);
            for (std::size_t i = 0; i < count; ++i) {
                const cos::Object& item = (*items)[i];
                if (const cos::Name* name = item.as_name()) {
                    has_mode = true;
                    if (name->bytes == "ON") {
                        mode = LayerStateMode::On;
                    } else if (name->bytes == "OFF") {
                        mode = LayerStateMode::Off;
                    } else if (name->bytes == "Toggle") {
                        mode = LayerStateMode::Toggle;
                    } else {
                        has_mode = false;
                    }
                } else if (const cos::Reference* ref = item.as_ref(); ref && has_mode) {
                    state.changes.push_back({mode, *ref});
                }
            }
        }
    }
    state.preserve_radio_buttons = resolved_flag(document, action, "PreserveRB");
    return ButtonAction{std::move(state)};
}

std::optional<ButtonAction> go_to(const cos::Document& document, const cos::Dictionary& action,
                                  std::span<const cos::Reference> pages) {
    const cos::Object* d = cos::dict_get(action, "D");
    if (!d) return std::nullopt;
    cos::SharedObject resolved = cos::resolve_object(document, *d);
    const cos::Array* dest = resolved->as_array();
    // Takes an array that starts with a page reference; a named destination such as (chapter1)
    // gives no action. The empty test has to come before front(), which needs an element.
    if (!dest || dest->empty() || !dest->front().as_ref()) return std::nullopt;
    const cos::Reference target = *dest->front().as_ref();
    if (target.number == 0) return std::nullopt;
    const auto found = std::find(pages.begin(), pages.end(), target);
    if (found == pages.end()) return std::nullopt;
    // The page is given by its zero-based place in the page list: with pages 3, 4 and 5, a target
    // of 5 0 R is page 2.
    return ButtonAction{ButtonAction::GoToPage{static_cast<std::uint64_t>(found - pages.begin())}};
}

}  // namespace

// /A wins as soon as the key is present, whatever its value, so /AA is not a fallback for an
// unusable /A. The result may itself still be a reference, which read_button_action resolves.
std::optional<cos::Object> widget_action(const cos::Document& document,
                                         const cos::Dictionary& entries) {
    if (const cos::Object* a = cos::dict_get(entries, "A")) return cos::clone_object(*a);
    const cos::Object* aa = cos::dict_get(entries, "AA");
    if (!aa) return std::nullopt;
    cos::SharedObject resolved = cos::resolve_object(document, *aa);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    const cos::Object* up = dict ? cos::dict_get(*dict, "U") : nullptr;
    if (!up) return std::nullopt;
    // Copied because up points into resolved, which is released on return.
    return cos::clone_object(*up);
}

std::optional<std::string> field_full_name(const cos::Document& document, cos::Reference field) {
    std::vector<std::string> parts;
    ReferenceSet seen;
    cos::Reference current = field;
    // The insert fails on a dictionary already visited, which ends a /Parent loop with the parts
    // found so far: 22 (loop) and 23 (back) pointing at one another give back.loop when started
    // from 22.
    while (seen.size() < kMaxNameWalk && seen.insert(current).second) {
        cos::SharedObject object = cos::get_object(document, current.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        // One ancestor that is not a dictionary discards the whole name, including parts already
        // read.
        if (!dict) return std::nullopt;
        if (const cos::Object* t = cos::dict_get(*dict, "T")) {
            if (auto text = object_text(*t)) parts.push_back(std::move(*text));
        }
        const cos::Object* parent = cos::dict_get(*dict, "Parent");
        if (!parent || !parent->as_ref()) break;
        current = *parent->as_ref();
    }
    if (parts.empty()) return std::nullopt;
    std::string name;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (it != parts.rbegin()) name += '.';
        name += *it;
    }
    return name;
}

// The object itself is not resolved here, just its /F entry, so callers holding a reference must
// resolve it first, as the SubmitForm branch does.
std::optional<std::string> file_spec_text(const cos::Document& document,
                                          const cos::Object& object) {
    if (const cos::Dictionary* dict = dictionary_of(object)) {
        const cos::Object* f = cos::dict_get(*dict, "F");
        if (!f) return std::nullopt;
        return resolved_text(document, *f);
    }
    return object_text(object);
}

std::optional<ButtonAction> read_button_action(const cos::Document& document,
                                               const cos::Dictionary& field,
                                               std::span<const cos::Reference> widgets,
                                               std::span<const cos::Reference> pages,
                                               StreamTexts& streams) {
    // This marker outranks a regular action but has to be the boolean true; with /TSXfaImage 1 the
    // /A is read as usual.
    if (const cos::Object* image = cos::dict_get(field, "TSXfaImage")) {
        const bool* flag = cos::resolve_object(document, *image)->as_bool();
        if (flag && *flag) return ButtonAction{ButtonAction::ImportImage{}};
    }
    std::optional<cos::Object> action_object = widget_action(document, field);
    // Stops at the first widget that has an action object, before its type is known, so an
    // unsupported action there hides a later widget's supported one.
    for (std::size_t i = 0; !action_object && i < widgets.size(); ++i) {
        cos::SharedObject widget = cos::get_object(document, widgets[i].number);
        if (const cos::Dictionary* dict = dictionary_of(*widget)) {
            action_object = widget_action(document, *dict);
        }
    }
    if (!action_object) return std::nullopt;
    cos::SharedObject resolved = cos::resolve_object(document, *action_object);
    const cos::Dictionary* action = dictionary_of(*resolved);
    if (!action) return std::nullopt;
    const auto type = cos::dict_get_name(*action, "S");
    // The names handled below run from 3 letters (URI) to 11 (SetOCGState); a new one outside that
    // range needs these bounds widened too.
    if (!type || type->size() < 3 || type->size() > 11) return std::nullopt;

    if (*type == "URI") {
        const cos::Object* uri = cos::dict_get(*action, "URI");
        auto text = uri ? resolved_text(document, *uri) : std::nullopt;
        if (!text) return std::nullopt;
        return ButtonAction{ButtonAction::Uri{std::move(*text)}};
    }
    if (*type == "Hide") {
        return ButtonAction{
            ButtonAction::ShowHide{hide_names(document, cos::dict_get(*action, "T")),
                                   resolved_flag(document, *action, "H")}};
    }
    if (*type == "GoTo") return go_to(document, *action, pages);
    if (*type == "Named") {
        const auto name = cos::dict_get_name(*action, "N");
        if (!name) return std::nullopt;
        return ButtonAction{ButtonAction::Named{base::utf8_lossy(*name)}};
    }
    if (*type == "ResetForm") return reset_form(document, *action);
    if (*type == "JavaScript") {
        auto script = action_script_text(document, *resolved, streams);
        if (!script) return std::nullopt;
        return parse_button_script(*script);
    }
    if (*type == "SubmitForm") {
        std::string target;
        // A submit without a readable /F is still an action, with an empty target, unlike a URI
        // without text.
        if (const cos::Object* f = cos::dict_get(*action, "F")) {
            target = file_spec_text(document, *cos::resolve_object(document, *f)).value_or("");
        }
        return ButtonAction{ButtonAction::SubmitForm{std::move(target)}};
    }
    if (*type == "SetOCGState") return layer_state(document, *action);
    return std::nullopt;
}

}  // namespace ts::forms
