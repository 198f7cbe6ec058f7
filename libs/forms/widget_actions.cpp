#include "forms/widget_actions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/overloaded.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/field_lookup.hpp"
#include "forms/field_writers.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

cos::Object text_array(const std::vector<std::string>& texts) {
    cos::Array items;
    for (const std::string& text : texts) items.push_back(text_string_value(text));
    return cos::Object(std::move(items));
}

// The action dictionary: /Type, /S, then the variant's entries. Not called
// for `Other`.
cos::Dictionary action_dictionary(const FieldAction& action,
                                  const std::vector<cos::Reference>& pages) {
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::Object::name("Action"));
    auto type = [&](std::string_view s) { cos::dict_set(dict, "S", cos::Object::name(s)); };
    std::visit(base::Overloaded{
                   [&](const FieldAction::JavaScript& js) {
                       type("JavaScript");
                       cos::dict_set(dict, "JS", text_string_value(js.script));
                   },
                   [&](const FieldAction::Uri& uri) {
                       type("URI");
                       cos::dict_set(dict, "URI", cos::Object::string(uri.address));
                   },
                   [&](const FieldAction::ResetForm& reset) {
                       type("ResetForm");
                       if (!reset.names.empty())
                           cos::dict_set(dict, "Fields", text_array(reset.names));
                   },
                   [&](const FieldAction::Named& named) {
                       type("Named");
                       cos::dict_set(dict, "N", cos::Object::name(named.name));
                   },
                   [&](const FieldAction::GoTo& go) {
                       type("GoTo");
                       cos::dict_set(dict, "D",
                                     cos::Object(cos::Array{cos::Object(pages[go.page]),
                                                            cos::Object::name("Fit")}));
                   },
                   [&](const FieldAction::Hide& hide) {
                       type("Hide");
                       cos::dict_set(dict, "T", text_array(hide.names));
                       cos::dict_set(dict, "H", cos::Object::boolean(hide.hide));
                   },
                   [&](const FieldAction::Submit& submit) {
                       type("SubmitForm");
                       cos::Dictionary spec;
                       cos::dict_set(spec, "FS", cos::Object::name("URL"));
                       cos::dict_set(spec, "F", cos::Object::string(submit.target));
                       cos::dict_set(dict, "F", cos::Object(std::move(spec)));
                       cos::dict_set(dict, "Flags", cos::Object::integer(4));
                   },
                   [&](const FieldAction::Other&) {},
               },
               action.value);
    return dict;
}

const FieldAction* first_for(std::span<const TriggeredAction> actions, WidgetTrigger trigger) {
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [&](const TriggeredAction& a) { return a.first == trigger; });
    return found == actions.end() ? nullptr : &found->second;
}

std::expected<void, FormError> rewrite_widget(cos::Document& document, cos::Reference widget,
                                              std::span<const TriggeredAction> actions,
                                              const std::vector<cos::Reference>& pages) {
    const cos::SharedObject stored = cos::get_object(document, widget.number);
    const cos::Dictionary* dict = dictionary_of(*stored);
    cos::Dictionary aa;
    std::optional<cos::Object> mouse_up;
    if (dict) {
        aa = dictionary_entry(document, *dict, "AA");
        if (const cos::Object* a = cos::dict_get(*dict, "A")) mouse_up = *a;
    }
    for (const TriggerKey& trigger : kWidgetTriggers) {
        const FieldAction* action = first_for(actions, trigger.trigger);
        if (action && std::holds_alternative<FieldAction::Other>(action->value)) continue;
        std::optional<cos::Object> written;
        if (action) {
            written = cos::Object(
                cos::Reference{cos::add_object(document, action_dictionary(*action, pages)), 0});
        }
        if (trigger.trigger == WidgetTrigger::MouseUp) {
            mouse_up = std::move(written);
            cos::dict_remove(aa, trigger.key);
        } else if (written) {
            cos::dict_set(aa, trigger.key, std::move(*written));
        } else {
            cos::dict_remove(aa, trigger.key);
        }
    }
    return change_dictionary(document, widget, [&](cos::Dictionary& d) {
        if (mouse_up) {
            cos::dict_set(d, "A", std::move(*mouse_up));
        } else {
            cos::dict_remove(d, "A");
        }
        if (aa.empty()) {
            cos::dict_remove(d, "AA");
        } else {
            cos::dict_set(d, "AA", cos::Object(std::move(aa)));
        }
    });
}

}  // namespace

std::expected<void, FormError> write_widget_actions(cos::Document& document,
                                                    std::string_view full_name,
                                                    std::span<const TriggeredAction> actions) {
    const auto field = field_named(document, full_name);
    if (!field) return std::unexpected(field.error());
    const std::vector<cos::Reference> pages = page_ref_list(document);
    // A missing page is refused before anything is written.
    for (const TriggerKey& trigger : kWidgetTriggers) {
        const FieldAction* action = first_for(actions, trigger.trigger);
        const auto* go = action ? std::get_if<FieldAction::GoTo>(&action->value) : nullptr;
        if (go && go->page >= pages.size()) {
            return std::unexpected(
                FormError::invalid(fmt::format("the document has no page {}", go->page + 1)));
        }
    }
    for (const FieldWidget& widget : field->widgets) {
        if (auto written = rewrite_widget(document, widget.object, actions, pages); !written) {
            return written;
        }
    }
    return {};
}

}  // namespace ts::forms
