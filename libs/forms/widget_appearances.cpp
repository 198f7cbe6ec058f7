#include "forms/widget_appearances.hpp"

#include <algorithm>
#include <cmath>

#include "cos/stream.hpp"
#include "forms/check_appearance.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/names.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

// Enough to tell a blank stream from a drawn one.
constexpr std::size_t kUsableTestLimit = 65536;

bool is_blank_byte(std::uint8_t b) { return b == 9 || b == 10 || b == 12 || b == 13 || b == 32; }

bool proper_bbox(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* bbox = cos::dict_get(dict, "BBox");
    if (!bbox) return false;
    const cos::SharedObject value = cos::resolve_object(document, *bbox);
    const cos::Array* items = value ? value->as_array() : nullptr;
    if (!items || items->size() != 4) return false;
    double n[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto number = (*items)[i].as_number();
        if (!number || !std::isfinite(*number)) return false;
        n[i] = *number;
    }
    return n[0] != n[2] && n[1] != n[3];
}

std::optional<cos::Dictionary> widget_ap(const cos::Document& document, std::uint32_t number) {
    const cos::SharedObject widget = cos::get_object(document, number);
    const cos::Dictionary* dict = widget ? dictionary_of(*widget) : nullptr;
    const cos::Object* ap = dict ? cos::dict_get(*dict, "AP") : nullptr;
    if (!ap) return std::nullopt;
    return cos::resolve_dict(document, *ap);
}

cos::Object state_name(std::string_view text) {
    return cos::Object::name(decode_name_escapes(text));
}

}  // namespace

bool rect_is_finite(const std::array<double, 4>& rect) {
    return std::all_of(rect.begin(), rect.end(), [](double v) { return std::isfinite(v); });
}

bool has_usable_appearance(const cos::Document& document, cos::Reference widget,
                           std::string_view on_state) {
    const std::optional<cos::Dictionary> ap = widget_ap(document, widget.number);
    const cos::Object* normal = ap ? cos::dict_get(*ap, "N") : nullptr;
    const std::optional<cos::Dictionary> states =
        normal ? cos::resolve_dict(document, *normal) : std::nullopt;
    const cos::Object* entry =
        states ? cos::dict_get(*states, decode_name_escapes(on_state)) : nullptr;
    if (!entry) return false;
    const cos::SharedObject value = cos::resolve_object(document, *entry);
    const cos::Stream* stream = value ? value->as_stream() : nullptr;
    if (!stream || !proper_bbox(document, stream->dict) || stream->raw_bytes().empty()) {
        return false;
    }
    const auto data = cos::decode_stream(*stream, kUsableTestLimit);
    if (!data) return true;
    return !std::all_of(data->begin(), data->end(), is_blank_byte);
}

cos::Dictionary merge_appearance_dictionary(const cos::Document& document,
                                            std::uint32_t widget_number,
                                            const cos::Dictionary& appearance) {
    cos::Dictionary merged = widget_ap(document, widget_number).value_or(cos::Dictionary{});
    const cos::Object* normal = cos::dict_get(appearance, "N");
    const cos::SharedObject normal_value =
        normal ? cos::resolve_object(document, *normal) : nullptr;
    const cos::Dictionary* new_states = normal_value ? dictionary_of(*normal_value) : nullptr;
    // A single stream resolves to its own dictionary, which is no state list.
    const bool has_list = normal_value && normal_value->as_dict();
    for (const std::string_view key : {"D", "R"}) {
        if (cos::dict_get(appearance, key)) continue;
        const cos::Object* old = cos::dict_get(merged, key);
        const cos::SharedObject old_value = old ? cos::resolve_object(document, *old) : nullptr;
        const cos::Dictionary* old_states = old_value ? old_value->as_dict() : nullptr;
        if (!has_list || !old_states) {
            cos::dict_remove(merged, key);
            continue;
        }
        cos::Dictionary kept;
        for (const cos::DictEntry& e : old_states->entries) {
            if (cos::dict_get(*new_states, e.key)) kept.entries.push_back(e);
        }
        if (kept.empty())
            cos::dict_remove(merged, key);
        else
            cos::dict_set(merged, key, cos::Object(std::move(kept)));
    }
    for (const cos::DictEntry& e : appearance.entries) cos::dict_set(merged, e.key, e.value);
    return merged;
}

std::expected<void, FormError> update_widget_appearances(cos::Document& document,
                                                         const FormField& field,
                                                         const std::optional<std::string>& state) {
    if (auto stored = change_dictionary(document, field.object,
                                        [&](cos::Dictionary& dict) {
                                            cos::dict_set(dict, "V",
                                                          state_name(state.value_or("Off")));
                                        });
        !stored) {
        return stored;
    }
    for (const FieldWidget& widget : field.widgets) {
        const std::string on_name = widget.on_state.value_or(state.value_or("Yes"));
        std::string shown = "Off";
        if (widget.on_state) {
            if (state && *state == *widget.on_state) shown = *widget.on_state;
        } else if (state && field.kind == FieldKind::CheckBox) {
            shown = *state;
        }
        if (rect_is_finite(widget.rect) &&
            !has_usable_appearance(document, widget.object, on_name)) {
            const cos::Dictionary built =
                build_check_appearance(document, widget, field.kind, on_name);
            cos::Dictionary merged =
                merge_appearance_dictionary(document, widget.object.number, built);
            if (auto stored = change_dictionary(document, widget.object,
                                                [&](cos::Dictionary& dict) {
                                                    cos::dict_set(dict, "AP",
                                                                  cos::Object(std::move(merged)));
                                                });
                !stored) {
                return stored;
            }
        }
        if (auto stored = change_dictionary(
                document, widget.object,
                [&](cos::Dictionary& dict) { cos::dict_set(dict, "AS", state_name(shown)); });
            !stored) {
            return stored;
        }
    }
    return {};
}

}  // namespace ts::forms
