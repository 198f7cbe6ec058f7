/*
 * Redraws widgets and stores the result as their /AP. A field's kind chooses the drawing, and each
 * drawing reports the first character it could not show, if there is one. The redraw loop stores
 * the appearance together with that marker and tells its caller whether a character was missed.
 * The public functions then ask for NeedAppearances once, after all drawing is done. Errors end
 * the work at once and leave widgets redrawn so far in the document.
 */
#include "forms/field_regeneration.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "fonts/text_width.hpp"
#include "fonts/undrawn_marker.hpp"
#include "fonts/win_ansi.hpp"
#include "forms/button_backdrop.hpp"
#include "forms/check_appearance.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/field_tree.hpp"
#include "forms/form_xobject.hpp"
#include "forms/need_appearances.hpp"
#include "forms/read_helpers.hpp"
#include "forms/text_appearance.hpp"
#include "forms/widget_appearances.hpp"

namespace ts::forms {

namespace {

// An /AP dictionary ready to be merged, with the first character the drawing could not show.
struct NewAppearance {
    cos::Dictionary ap;
    std::optional<char32_t> undrawn;
};

// Streams must be indirect objects in a PDF, so the stream is added to the document first and /N
// refers to it. The new object has generation 0.
cos::Dictionary normal_only(cos::Document& document, cos::Stream stream) {
    cos::Dictionary ap;
    const std::uint32_t number = cos::add_object(document, cos::Object(std::move(stream)));
    cos::dict_set(ap, "N", cos::Reference{number, 0});
    return ap;
}

// The font is written into the appearance's own resources, so a caption does not depend on what
// the form's resources contain. The key Helv has to match the name used by the content in
// push_button_appearance.
cos::Dictionary helvetica_resources() {
    cos::Dictionary helv;
    cos::dict_set(helv, "Type", cos::Object::name("Font"));
    cos::dict_set(helv, "Subtype", cos::Object::name("Type1"));
    cos::dict_set(helv, "BaseFont", cos::Object::name("Helvetica"));
    cos::dict_set(helv, "Encoding", cos::Object::name("WinAnsiEncoding"));
    cos::Dictionary fonts;
    cos::dict_set(fonts, "Helv", cos::Object(std::move(helv)));
    cos::Dictionary resources;
    cos::dict_set(resources, "Font", cos::Object(std::move(fonts)));
    return resources;
}

// "q s 0 0 s tx ty cm /Icon Do Q" fitting the icon's /BBox into the box,
// or nothing when the icon or its placement is unusable.
std::optional<std::string> icon_drawing(const cos::Document& document, const cos::Dictionary& mk,
                                        double w, double h) {
    const cos::Object* icon = cos::dict_get(mk, "I");
    const cos::Reference* ref = icon ? icon->as_ref() : nullptr;
    // Only an indirect icon is accepted: the same value is later put into the resources as the
    // /Icon XObject.
    if (!ref) return std::nullopt;
    const cos::SharedObject value = cos::get_object(document, ref->number);
    const cos::Stream* stream = value ? value->as_stream() : nullptr;
    const cos::Object* bbox = stream ? cos::dict_get(stream->dict, "BBox") : nullptr;
    const cos::SharedObject box = bbox ? cos::resolve_object(document, *bbox) : nullptr;
    const cos::Array* items = box ? box->as_array() : nullptr;
    if (!items || items->size() != 4) return std::nullopt;
    double n[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto number = (*items)[i].as_number();
        if (!number) return std::nullopt;
        n[i] = *number;
    }
    // Written as a negated test so that NaN fails it too, along with empty and reversed boxes. It
    // also keeps the divisions below from dividing by zero.
    if (!(n[0] < n[2] && n[1] < n[3])) return std::nullopt;
    const double bw = n[2] - n[0];
    const double bh = n[3] - n[1];
    // Leaves one point free on each side. With a box of 100 by 20 and an icon of 50 by 50, across
    // is 1.96 and down 0.36. The smaller one is used, so the icon becomes 18 by 18 with tx 41 and
    // ty 1.
    const double across = (w - 2) / bw;
    const double down = (h - 2) / bh;
    // std::min would return a NaN first argument, so that case is handled apart; a NaN in down is
    // passed over by std::min itself.
    double s = std::isnan(across) ? down : std::min(across, down);
    // A box narrower or lower than two points would give a negative scale and mirror the icon.
    s = std::max(s, 0.0);
    // Centres the scaled icon and takes back the offset of its /BBox, whose lower left corner need
    // not be at the origin.
    const double tx = (w - bw * s) * 0.5 - n[0] * s;
    const double ty = (h - bh * s) * 0.5 - n[1] * s;
    // Overlong numbers read as infinite would write NaN into the content.
    if (!std::isfinite(bw) || !std::isfinite(bh) || !std::isfinite(s) || !std::isfinite(tx) ||
        !std::isfinite(ty)) {
        return std::nullopt;
    }
    return fmt::format("q {:.6f} 0 0 {:.6f} {:.3f} {:.3f} cm /Icon Do Q\n", s, s, tx, ty);
}

// Numbers may be stored as integers or reals, so 1 and 1.0 both count. An absent or non-numeric
// value does not.
bool is_one(const cos::Object* value) {
    if (!value) return false;
    if (const std::int64_t* i = value->as_int()) return *i == 1;
    if (const double* r = value->as_real()) return *r == 1.0;
    return false;
}

// Paints in layers: backdrop first, then the icon, then the caption over it. Icon and caption are
// each left out when unusable, so the result may be the bare backdrop.
NewAppearance push_button_appearance(cos::Document& document, const FieldWidget& widget) {
    const ButtonBackdrop backdrop = push_button_backdrop(document, widget);
    const double w = backdrop.geometry.width;
    const double h = backdrop.geometry.height;
    const cos::SharedObject object = cos::get_object(document, widget.object.number);
    const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
    const cos::Object* mk_value = dict ? cos::dict_get(*dict, "MK") : nullptr;
    // A missing or unreadable /MK becomes an empty dictionary, and the lookups below then simply
    // find nothing.
    const cos::Dictionary mk =
        mk_value ? cos::resolve_dict(document, *mk_value).value_or(cos::Dictionary{})
                 : cos::Dictionary{};

    std::string content = backdrop.content;
    cos::Dictionary resources = helvetica_resources();
    std::optional<char32_t> undrawn;
    const cos::Object* ca = cos::dict_get(mk, "CA");
    const cos::PdfString* caption_string = ca ? ca->as_string() : nullptr;
    const std::string caption =
        caption_string ? cos::decode_text_string(caption_string->bytes) : std::string();
    // Suppresses the caption even when the icon turns out to be undrawable.
    const bool icon_only = is_one(cos::dict_get(mk, "TP"));
    if (auto icon = icon_drawing(document, mk, w, h)) {
        content += *icon;
        cos::Dictionary xobjects;
        // /I is present at this point, because icon_drawing returns content only after finding it.
        cos::dict_set(xobjects, "Icon", *cos::dict_get(mk, "I"));
        cos::dict_set(resources, "XObject", cos::Object(std::move(xobjects)));
    }
    if (!icon_only && !caption.empty()) {
        // The size follows the height between fixed bounds: a height of 20 gives 9.6, one of 50
        // stops at 14 and one of 8 is raised to 4.
        const double size = std::clamp((h - 4) * 0.6, 4.0, 14.0);
        const double tx = (w - fonts::helvetica_text_width(caption, size)) * 0.5;
        // Takes the letters as 0.7 of the font size high. With height 20 and size 9.6 the baseline
        // lies at 6.64.
        const double ty = (h - 0.7 * size) * 0.5;
        content += fmt::format("BT /Helv {:.2f} Tf 0 g 1 0 0 1 {:.3f} {:.3f} Tm ", size, tx, ty);
        content += fonts::literal_string(fonts::encode_win_ansi(caption));
        content += " Tj ET\n";
        // Checks the decoded caption, not the encoded bytes, as the encoded form no longer tells
        // which character was lost.
        undrawn = fonts::first_unencodable_char(caption);
    }
    return {
        normal_only(document, make_form_xobject(backdrop.geometry, content, std::move(resources))),
        undrawn};
}

NewAppearance widget_appearance(cos::Document& document, const FormField& field,
                                const FieldWidget& widget) {
    switch (field.kind) {
        case FieldKind::Text:
        case FieldKind::Combo:
        case FieldKind::List: {
            TextAppearance text = build_text_appearance(document, field, widget, field.value, true);
            return {normal_only(document, std::move(text.stream)), text.undrawn};
        }
        // These kinds bring their own complete dictionary and so bypass normal_only. A widget
        // without a known on state uses Yes.
        case FieldKind::CheckBox:
        case FieldKind::Radio:
            return {build_check_appearance(document, widget, field.kind,
                                           widget.on_state.value_or("Yes")),
                    std::nullopt};
        case FieldKind::PushButton:
            return push_button_appearance(document, widget);
        // Only the backdrop is drawn, and since it brings no text of its own here the resources
        // stay empty.
        case FieldKind::Signature: {
            const ButtonBackdrop backdrop = push_button_backdrop(document, widget);
            return {normal_only(document, make_form_xobject(backdrop.geometry, backdrop.content,
                                                            cos::Dictionary{})),
                    std::nullopt};
        }
    }
    return {};
}

// Redraws the chosen widgets; true when one of them could not draw a character.
std::expected<bool, FormError> redraw_widgets(cos::Document& document, const FormField& field,
                                              std::optional<std::size_t> widget_index) {
    bool any_undrawn = false;
    for (std::size_t i = 0; i < field.widgets.size(); ++i) {
        // An index beyond the last widget matches nothing: the function then reports success with
        // nothing redrawn.
        if (widget_index && *widget_index != i) continue;
        const FieldWidget& widget = field.widgets[i];
        // A widget placed nowhere drawable keeps what it has.
        if (!rect_is_finite(widget.rect)) continue;
        NewAppearance fresh = widget_appearance(document, field, widget);
        // Done before the dictionary is opened for change, as the merge itself needs the document.
        cos::Dictionary merged =
            merge_appearance_dictionary(document, widget.object.number, fresh.ap);
        auto stored = change_dictionary(document, widget.object, [&](cos::Dictionary& dict) {
            cos::dict_set(dict, "AP", cos::Object(std::move(merged)));
            // Called with an empty value as well, in the same change as /AP, so the marker is
            // always brought up to date with the drawing it belongs to.
            fonts::set_undrawn_marker(dict, fresh.undrawn);
        });
        if (!stored) return std::unexpected(stored.error());
        any_undrawn = any_undrawn || fresh.undrawn.has_value();
    }
    return any_undrawn;
}

}  // namespace

// Works from the field as the caller read it. After changing the value or kind in the document,
// the caller has to pass a newly read field or the old state is drawn.
std::expected<void, FormError> regenerate_field_appearance(
    cos::Document& document, const FormField& field, std::optional<std::size_t> widget_index) {
    const auto undrawn = redraw_widgets(document, field, widget_index);
    if (!undrawn) return std::unexpected(undrawn.error());
    if (*undrawn) return set_need_appearances(document);
    return {};
}

std::expected<void, FormError> regenerate_field_appearances(cos::Document& document,
                                                            std::span<const FormField> fields) {
    // Gathers the result over all fields, so one missed character anywhere is enough.
    bool any_undrawn = false;
    for (const FormField& field : fields) {
        const auto undrawn = redraw_widgets(document, field, std::nullopt);
        if (!undrawn) return std::unexpected(undrawn.error());
        any_undrawn = any_undrawn || *undrawn;
    }
    // Asked once for the whole operation: the PDF/A test may inflate metadata.
    if (any_undrawn) return set_need_appearances(document);
    return {};
}

std::expected<void, FormError> regenerate_field_appearance(
    cos::Document& document, std::string_view name, std::optional<std::size_t> widget_index) {
    // Must stay alive until the call at the end, because the field found is an element of this
    // list.
    const FormFields form = read_form_fields(document);
    const auto field = std::find_if(form.fields.begin(), form.fields.end(),
                                    [&](const FormField& f) { return f.name == name; });
    // An unknown name is an error, unlike an unknown widget index, which is passed over silently.
    if (field == form.fields.end()) {
        return std::unexpected(FormError::no_such_field(std::string(name)));
    }
    return regenerate_field_appearance(document, *field, widget_index);
}

}  // namespace ts::forms
