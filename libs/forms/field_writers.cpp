#include "forms/field_writers.hpp"

#include <utility>

#include "forms/dictionary_change.hpp"

namespace ts::forms {

namespace {

// Sets `key` to `value`, or removes it when `value` is empty.
void set_or_remove(cos::Dictionary& dict, std::string_view key, cos::Dictionary value) {
    if (value.empty()) {
        cos::dict_remove(dict, key);
    } else {
        cos::dict_set(dict, key, cos::Object(std::move(value)));
    }
}

}  // namespace

cos::Object text_string_value(std::string_view text) {
    return cos::Object(cos::text_string_object(text));
}

void dict_set_string(cos::Dictionary& dict, std::string_view key, std::string_view bytes,
                     bool hex) {
    cos::dict_set(dict, key, cos::Object::string(bytes, hex));
}

WriteResult set_additional_actions(cos::Document& document, cos::Reference field,
                                   cos::Dictionary actions) {
    return change_dictionary(document, field, [&](cos::Dictionary& dict) {
        set_or_remove(dict, "AA", std::move(actions));
    });
}

WriteResult set_widget_rect(cos::Document& document, cos::Reference widget,
                            const std::array<double, 4>& rect) {
    return change_dictionary(document, widget, [&](cos::Dictionary& dict) {
        cos::Array items;
        for (const double v : rect) items.push_back(cos::Object::real(v));
        cos::dict_set(dict, "Rect", cos::Object(std::move(items)));
    });
}

WriteResult update_widget_default_appearance(cos::Document& document, cos::Reference widget,
                                             std::string_view da) {
    return change_dictionary(document, widget, [&](cos::Dictionary& dict) {
        if (cos::dict_contains(dict, "DA")) dict_set_string(dict, "DA", da);
    });
}

WriteResult write_mk(cos::Document& document, cos::Reference widget, cos::Dictionary mk) {
    return change_dictionary(
        document, widget, [&](cos::Dictionary& dict) { set_or_remove(dict, "MK", std::move(mk)); });
}

WriteResult set_mk(cos::Document& document, cos::Reference widget, cos::Dictionary mk) {
    return change_dictionary(document, widget, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "MK", cos::Object(std::move(mk)));
    });
}

WriteResult set_partial_name(cos::Document& document, cos::Reference field, std::string_view name) {
    return change_dictionary(document, field, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "T", text_string_value(name));
    });
}

WriteResult set_appearance_dictionary(cos::Document& document, std::uint32_t widget,
                                      cos::Dictionary appearance) {
    return change_dictionary(document, {widget, 0}, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "AP", cos::Object(std::move(appearance)));
    });
}

WriteResult set_calculation_order(cos::Document& document, cos::Reference acroform,
                                  cos::Array order) {
    return change_dictionary(document, acroform, [&](cos::Dictionary& dict) {
        if (order.empty()) {
            cos::dict_remove(dict, "CO");
        } else {
            cos::dict_set(dict, "CO", cos::Object(std::move(order)));
        }
    });
}

WriteResult set_text_value(cos::Document& document, cos::Reference field, std::string_view text) {
    return change_dictionary(document, field, [&](cos::Dictionary& dict) {
        if (text.empty()) {
            cos::dict_remove(dict, "V");
        } else {
            cos::dict_set(dict, "V", text_string_value(text));
        }
        cos::dict_remove(dict, "RV");
    });
}

WriteResult set_default_appearance(cos::Document& document, cos::Reference object,
                                   std::string_view da) {
    return change_dictionary(document, object,
                             [&](cos::Dictionary& dict) { dict_set_string(dict, "DA", da); });
}

WriteResult set_parent_reference(cos::Document& document, std::uint32_t widget,
                                 cos::Reference parent) {
    return change_dictionary(document, {widget, 0}, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "Parent", cos::Object(parent));
    });
}

}  // namespace ts::forms
