/*
 * Applies one set of property changes to a named form field and returns its full name afterwards.
 * apply_field_properties first runs check_patch and check_field, which write nothing, then writes
 * the lock, and hands the rest to write_changes. That function writes dictionaries step by step,
 * stopping at the first error, and works from a field model read before any write, so old flags,
 * options and /DA are the base for the new ones. Redrawing and recalculation come last because
 * they need the finished dictionaries and the new name.
 */
#include "forms/field_properties.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "base/white_space.hpp"
#include "forms/acroform_setup.hpp"
#include "forms/af_scripts.hpp"
#include "forms/appearance_basics.hpp"
#include "forms/button_action.hpp"
#include "forms/da_text.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/field_actions.hpp"
#include "forms/field_lookup.hpp"
#include "forms/field_property_writer.hpp"
#include "forms/field_regeneration.hpp"
#include "forms/field_tree.hpp"
#include "forms/field_writers.hpp"
#include "forms/read_helpers.hpp"
#include "forms/recalculation.hpp"
#include "forms/widget_actions.hpp"
#include "forms/widget_look_patch.hpp"

namespace ts::forms {

namespace {

// The Locked bit of an annotation's /F entry.
constexpr std::int64_t kAnnotLocked = 128;

using Result = std::expected<void, FormError>;
using Rect = std::array<double, 4>;

bool in_unit_range(double v) { return std::isfinite(v) && v >= 0 && v <= 1; }

// A colour that holds no Rgb has no components to check and passes.
bool colour_ok(const PatchColour& colour) {
    const Rgb* rgb = std::get_if<Rgb>(&colour);
    return !rgb ||
           (in_unit_range(rgb->red) && in_unit_range(rgb->green) && in_unit_range(rgb->blue));
}

// The change set of a lock alone: nothing but `locked` as `changes` has it.
bool only_locked(const FieldPropertyChanges& changes) {
    // Comparing with a set rebuilt from `locked` alone finds any other change that
    // field_property_changes_eq compares, without listing the members here.
    FieldPropertyChanges lock;
    lock.locked = changes.locked;
    return field_property_changes_eq(changes, lock);
}

bool only_caption(const FieldPropertyChanges& changes) {
    FieldPropertyChanges caption;
    caption.caption = changes.caption;
    return field_property_changes_eq(changes, caption);
}

// Puts the lower left corner first: {90, 50, 10, 20} becomes {10, 20, 90, 50}.
Rect normalised(const Rect& r) {
    return {std::min(r[0], r[2]), std::min(r[1], r[3]), std::max(r[0], r[2]), std::max(r[1], r[3])};
}

// Expects ordered corners, since swapped ones give a negative width or height and fail. Both sides
// must measure at least 4 units.
bool usable(const Rect& r) {
    return std::all_of(r.begin(), r.end(), [](double v) { return std::isfinite(v); }) &&
           r[2] - r[0] >= 4 && r[3] - r[1] >= 4;
}

// Swaps width and height around the same centre: {0, 0, 100, 20} has its centre at (50, 10) and
// becomes {40, -40, 60, 60}.
Rect quarter_turned(const Rect& rect) {
    const Rect r = normalised(rect);
    const double cx = (r[0] + r[2]) / 2;
    const double cy = (r[1] + r[3]) / 2;
    const double half_w = (r[3] - r[1]) / 2;
    const double half_h = (r[2] - r[0]) / 2;
    return {cx - half_w, cy - half_h, cx + half_w, cy + half_h};
}

// Indices count from 0 but the message counts from 1, so index 0 is reported as widget 1.
std::unexpected<FormError> no_widget(std::string_view name, std::uint64_t index) {
    return refuse(fmt::format("{} has no widget {}", name, index + 1));
}

// Holds the checks that need neither document nor field. The font size is tested before the early
// return because it can come without a patch; 0 is accepted, which in a /DA means automatic size.
Result check_patch(const FieldPropertyChanges& changes) {
    if (changes.font_size && (!std::isfinite(*changes.font_size) || *changes.font_size < 0)) {
        return refuse("font size must be a finite, non-negative number");
    }
    if (!changes.appearance_patch) return {};
    const AppearancePatch& patch = *changes.appearance_patch;
    // A look replaces the /DA text and the widget style as a whole while a patch edits what is
    // there, so write_changes can follow only one of them.
    if (changes.look) return refuse("give an appearance patch or a complete look, not both");
    const bool text_ok = !patch.text_colour || colour_ok(PatchColour(*patch.text_colour));
    if (!colour_ok(patch.border_colour) || !colour_ok(patch.fill_colour) || !text_ok) {
        return refuse("appearance colours must be finite RGB values between 0 and 1");
    }
    if (patch.border_width && !(std::isfinite(*patch.border_width) && *patch.border_width >= 0 &&
                                *patch.border_width <= 12)) {
        return refuse("border width must be between 0 and 12 points");
    }
    return {};
}

// The checks that need the field; the quarter-turned rectangle a rotation
// brings, when it brings one.
std::expected<std::optional<Rect>, FormError> check_field(std::string_view name,
                                                          const FormField& field,
                                                          const FieldPropertyChanges& changes) {
    if (changes.caption) {
        if (field.kind != FieldKind::PushButton) return refuse("only push buttons have a caption");
        if (changes.caption->widget >= field.widgets.size()) {
            return no_widget(name, changes.caption->widget);
        }
    }
    std::optional<Rect> turned;
    if (changes.rotation) {
        const std::uint64_t degrees = changes.rotation->degrees;
        if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) {
            return refuse("rotation must be 0, 90, 180 or 270 degrees");
        }
        if (changes.rotation->widget >= field.widgets.size()) {
            return no_widget(name, changes.rotation->widget);
        }
        const FieldWidget& widget = field.widgets[changes.rotation->widget];
        // Only a switch between upright (0, 180) and sideways (90, 270) swaps the sides: 0 to 90
        // turns the rectangle, 90 to 270 leaves it. A rectangle given in the same change set takes
        // precedence, and then `turned` stays empty.
        const bool upright_now = widget.rotation % 180 == 0;
        if (!changes.rect && upright_now != (degrees % 180 == 0)) {
            turned = quarter_turned(widget.rect);
            if (!usable(*turned)) return refuse("the field is too small");
        }
    }
    // One locked widget is enough to lock the whole field.
    const bool locked = std::any_of(field.widgets.begin(), field.widgets.end(),
                                    [](const FieldWidget& w) { return w.locked; });
    // An unset `locked` does not equal false, so other changes get through only when the same set
    // explicitly unlocks the field. A set that holds just the lock is let through in either
    // direction.
    if (locked && !(changes.locked == false) && !only_locked(changes)) {
        return refuse(fmt::format("{} is locked: unlock it first", name));
    }
    return turned;
}

Result write_lock(cos::Document& document, const FormField& field, bool locked) {
    for (const FieldWidget& widget : field.widgets) {
        const cos::SharedObject object = cos::get_object(document, widget.object.number);
        const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
        const cos::Object* f = dict ? cos::dict_get(*dict, "F") : nullptr;
        // The other annotation flags are kept: /F 4 becomes 132 when locked and 4 again when
        // unlocked. A missing or non-integer /F counts as 0.
        std::int64_t flags = f ? object_integer(document, *f).value_or(0) : 0;
        flags &= ~kAnnotLocked;
        if (locked) flags |= kAnnotLocked;
        auto stored = change_dictionary(document, widget.object, [&](cos::Dictionary& d) {
            cos::dict_set(d, "F", cos::Object::integer(flags));
        });
        if (!stored) return stored;
    }
    return {};
}

// Whether `name` is some field's full name or the full name of an ancestor
// of one (a prefix ending before a period).
bool name_taken(std::span<const FormField> fields, std::string_view name) {
    // With a field "addr.city", the name "addr" is taken but "add" is not, because the character
    // after the prefix must be a period. The size test keeps that index inside the string.
    return std::any_of(fields.begin(), fields.end(), [&](const FormField& f) {
        return f.name == name || (f.name.starts_with(name) && f.name.size() > name.size() &&
                                  f.name[name.size()] == '.');
    });
}

// The full name after a rename, /T already written.
std::expected<std::string, FormError> rename(cos::Document& document,
                                             std::span<const FormField> fields,
                                             const FormField& field, std::string_view wanted) {
    const std::string trimmed(base::trim_white_space(wanted));
    // Comes before the period test so that handing back the unchanged full name of a nested field,
    // such as "addr.city", is accepted as no change.
    if (trimmed == field.name) return field.name;
    if (trimmed.empty() || trimmed.find('.') != std::string::npos) {
        return refuse("field names can't be empty or contain a period");
    }
    const cos::SharedObject object = cos::get_object(document, field.object.number);
    const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
    // Only the last part of the name can change here; the prefix comes from the parent. Without a
    // parent, or when the parent yields no name, the partial name is the full name.
    const auto parent = dict ? cos::dict_get_ref(*dict, "Parent") : std::nullopt;
    const std::optional<std::string> prefix =
        parent ? field_full_name(document, *parent) : std::nullopt;
    const std::string full = prefix ? fmt::format("{}.{}", *prefix, trimmed) : trimmed;
    // Catches the unchanged partial name, "city" for "addr.city", which name_taken would otherwise
    // report as a clash of the field with itself.
    if (full == field.name) return full;
    if (name_taken(fields, full))
        return refuse(fmt::format("a field named {} already exists", full));
    if (auto set = set_partial_name(document, field.object, trimmed); !set) {
        return std::unexpected(set.error());
    }
    return full;
}

// Starts from the field's present flags, and a change that is not set leaves its bit alone: flags
// 0x1 with read_only false and required true give 0x2. The entries of flag_changes are applied
// last and in order, so they win over the named switches and later ones win over earlier ones.
std::uint32_t new_flags(const FormField& field, const FieldPropertyChanges& changes) {
    std::uint32_t flags = field.flags;
    auto apply = [&](const std::optional<bool>& change, std::uint32_t bit) {
        if (change) flags = *change ? flags | bit : flags & ~bit;
    };
    apply(changes.read_only, kFlagReadOnly);
    apply(changes.required, kFlagRequired);
    if (field.kind == FieldKind::Text) apply(changes.multiline, kFlagMultiline);
    for (const FlagChange& change : changes.flag_changes) {
        flags = change.set ? flags | change.mask : flags & ~change.mask;
    }
    return flags;
}

// Checks the combined result of old field and changes, so it needs the output of new_flags.
// `flags` is also an output: the caller must write the value left here.
Result late_checks(const FormField& field, const FieldPropertyChanges& changes,
                   std::uint32_t& flags) {
    if (field.kind == FieldKind::Text && (flags & kFlagComb)) {
        // A limit in the change set counts before the stored one, so a comb can be switched on
        // together with its limit.
        const std::optional<std::uint64_t> limit =
            changes.max_len ? *changes.max_len : field.max_len;
        if (!limit || *limit == 0) return refuse("a comb of characters needs a character limit");
        // PDF gives the comb flag a meaning only while these three are clear, so comb wins:
        // 0x1001000 becomes 0x1000000.
        flags &= ~(kFlagMultiline | kFlagPassword | kFlagFileSelect);
    }
    if (changes.alignment && *changes.alignment > 2) {
        return refuse("alignment is 0 (left), 1 (centre) or 2 (right)");
    }
    // Options that are not part of the change set are left alone; only an explicitly empty list is
    // refused, and only for the two choice kinds.
    if (changes.options && changes.options->empty() &&
        (field.kind == FieldKind::Combo || field.kind == FieldKind::List)) {
        return refuse("a list needs at least one option");
    }
    if (changes.check_style && field.kind != FieldKind::CheckBox &&
        field.kind != FieldKind::Radio) {
        return refuse("only check boxes and radio buttons have a check style");
    }
    return {};
}

// Tells whether a patch or a font size alters /DA text; border and fill changes don't, so widget
// /DA strings can then stay untouched.
bool patch_sets_text(const FieldPropertyChanges& changes) {
    const auto& patch = changes.appearance_patch;
    return changes.font_size || (patch && (patch->font || patch->text_colour));
}

// The widget's own /DA text when it has one that is a string.
std::optional<std::string> own_da(const cos::Document& document, cos::Reference widget) {
    const cos::SharedObject object = cos::get_object(document, widget.number);
    const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
    const cos::Object* da = dict ? cos::dict_get(*dict, "DA") : nullptr;
    const cos::SharedObject value = da ? cos::resolve_object(document, *da) : nullptr;
    const cos::PdfString* text = value ? value->as_string() : nullptr;
    return text ? std::optional(text->bytes) : std::nullopt;
}

// Gives a copy that callers modify and write back; editing it alone changes nothing in the
// document.
cos::Dictionary widget_mk(const cos::Document& document, cos::Reference widget) {
    const cos::SharedObject object = cos::get_object(document, widget.number);
    const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
    return dict ? dictionary_entry(document, *dict, "MK") : cos::Dictionary{};
}

Result write_looks(cos::Document& document, const FormField& field,
                   const FieldPropertyChanges& changes, double size) {
    // A font size without a look takes the patch path with an empty patch, so only the size in the
    // /DA changes. Since check_patch refuses a patch together with a look, at most one of the two
    // blocks runs.
    if (changes.appearance_patch || (!changes.look && changes.font_size)) {
        const AppearancePatch patch = changes.appearance_patch.value_or(AppearancePatch{});
        for (const FieldWidget& widget : field.widgets) {
            if (auto patched = patch_widget_look(document, widget.object, patch); !patched) {
                return patched;
            }
            // When field and widget are one object, its /DA was already passed to
            // write_field_properties.
            if (widget.object == field.object || !patch_sets_text(changes)) continue;
            // Each widget's own text is patched separately, so what the patch doesn't name can
            // differ between widgets. A widget without a /DA gets none.
            if (const auto da = own_da(document, widget.object)) {
                const std::string text =
                    patch_da_text(*da, changes.font_size.has_value(), size, patch);
                auto set = set_default_appearance(document, widget.object, text);
                if (!set) return set;
            }
        }
    }
    if (changes.look) {
        for (const FieldWidget& widget : field.widgets) {
            auto styled = set_widget_style(document, widget.object,
                                           widget_mk(document, widget.object), *changes.look);
            if (!styled) return styled;
        }
    }
    return {};
}

// The inverse of the switch in check_style_from_mk; a style added to one needs the same character
// in the other to be read back.
std::string_view check_glyph(CheckStyle style) {
    switch (style) {
        case CheckStyle::Circle:
            return "l";
        case CheckStyle::Cross:
            return "8";
        case CheckStyle::Diamond:
            return "u";
        case CheckStyle::Square:
            return "n";
        case CheckStyle::Star:
            return "H";
        case CheckStyle::Check:
            break;
    }
    return "4";
}

// Changes one key in the current /MK and writes the whole dictionary back, so colours and rotation
// stored there are carried over.
Result set_mk_text(cos::Document& document, cos::Reference widget, std::string_view key,
                   std::string_view text) {
    cos::Dictionary mk = widget_mk(document, widget);
    cos::dict_set(mk, key, text_string_value(text));
    return set_mk(document, widget, std::move(mk));
}

Result write_scripts(cos::Document& document, const FormField& field,
                     const FieldPropertyChanges& changes) {
    // Without any of the three changes the field's /AA stays as it is, whatever the field's kind.
    if (!changes.format && !changes.validation && !changes.calculation) return {};
    if (field.kind != FieldKind::Text && field.kind != FieldKind::Combo) {
        return refuse(
            "only text fields and drop-down lists have format, validate and calculate "
            "scripts");
    }
    const cos::SharedObject object = cos::get_object(document, field.object.number);
    const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
    // Starts from the existing /AA so that events not being changed keep their actions.
    cos::Dictionary aa = dict ? dictionary_entry(document, *dict, "AA") : cos::Dictionary{};
    auto put = [&](std::string_view key, std::string_view script) {
        cos::Dictionary action;
        cos::dict_set(action, "S", cos::Object::name("JavaScript"));
        cos::dict_set(action, "JS", cos::Object::string(script));
        cos::dict_set(aa, key, cos::Object(std::move(action)));
    };
    if (changes.format) {
        // Both format events are cleared first, so a format that yields no script leaves neither
        // behind.
        cos::dict_remove(aa, "F");
        cos::dict_remove(aa, "K");
        if (const auto scripts = format_action_script(*changes.format)) {
            // The format script may be empty, and then only the keystroke script is stored.
            if (!scripts->first.empty()) put("F", scripts->first);
            put("K", scripts->second);
        }
    }
    if (changes.validation) {
        cos::dict_remove(aa, "V");
        // Any other kind of validation just leaves /V removed.
        if (const auto* range = std::get_if<RangeValidation>(&changes.validation->value)) {
            if (const auto script = range_validate_script(*range)) put("V", *script);
        }
    }
    if (changes.calculation) {
        cos::dict_remove(aa, "C");
        if (const auto script = calculate_action_script(*changes.calculation)) put("C", *script);
        // The calculation order has to follow the script: the last argument is false when the
        // calculation is none, true otherwise.
        auto ordered =
            update_calculation_order(document, field.object, !changes.calculation->is_none());
        if (!ordered) return ordered;
    }
    return set_additional_actions(document, field.object, std::move(aa));
}

// `turned` comes from check_field and is empty when the orientation stays the same or the change
// set brings its own rectangle.
Result write_rotation(cos::Document& document, const FieldWidget& widget, std::uint64_t degrees,
                      const std::optional<Rect>& turned) {
    if (turned) {
        if (auto moved = set_widget_rect(document, widget.object, *turned); !moved) return moved;
    }
    cos::Dictionary mk = widget_mk(document, widget.object);
    // No rotation is the default in PDF, so 0 is stored by leaving /R out.
    if (degrees == 0) {
        cos::dict_remove(mk, "R");
    } else {
        cos::dict_set(mk, "R", cos::Object::integer(static_cast<std::int64_t>(degrees)));
    }
    return write_mk(document, widget.object, std::move(mk));
}

std::expected<std::string, FormError> write_changes(cos::Document& document,
                                                    std::span<const FormField> fields,
                                                    const FormField& field,
                                                    const FieldPropertyChanges& changes,
                                                    const std::optional<Rect>& turned) {
    std::string name = field.name;
    if (changes.actions) {
        // The actions are addressed by the old full name, so they are written before the rename.
        if (auto written = write_widget_actions(document, name, *changes.actions); !written) {
            return std::unexpected(written.error());
        }
    }
    if (changes.name) {
        auto renamed = rename(document, fields, field, *changes.name);
        if (!renamed) return renamed;
        name = std::move(*renamed);
    }
    // Without a new size the one in the field's present /DA is kept, also when a look replaces
    // font and colour.
    const double size = changes.font_size.value_or(parse_field_da(field.default_appearance).size);
    const AppearancePatch patch = changes.appearance_patch.value_or(AppearancePatch{});
    // A look builds the /DA text anew, while a patch edits the existing one and leaves other parts
    // to patch_da_text.
    const std::string da =
        changes.look
            ? look_da_text(changes.look->font, size, changes.look->text_colour)
            : patch_da_text(field.default_appearance, changes.font_size.has_value(), size, patch);
    if (changes.look || patch.font) {
        if (auto form = ensure_acroform(document); !form) return std::unexpected(form.error());
    }
    std::uint32_t flags = new_flags(field, changes);
    // Must run before the chain, which writes `flags` as late_checks leaves it.
    if (auto checked = late_checks(field, changes, flags); !checked) {
        return std::unexpected(checked.error());
    }
    // The lambda lets each step return a plain Result; the single check after it converts an error
    // to this function's return type.
    auto chain = [&]() -> Result {
        if (auto r = write_field_properties(document, field.object, flags, changes, field.kind,
                                            field.options, da);
            !r) {
            return r;
        }
        if (auto r = write_looks(document, field, changes, size); !r) return r;
        if (changes.check_style) {
            for (const FieldWidget& widget : field.widgets) {
                auto r =
                    set_mk_text(document, widget.object, "CA", check_glyph(*changes.check_style));
                if (!r) return r;
            }
        }
        if (changes.rect) {
            if (changes.rect->widget >= field.widgets.size()) {
                return no_widget(name, changes.rect->widget);
            }
            // The corners are ordered before the size check, which would refuse a rectangle drawn
            // from right to left.
            const Rect rect = normalised(changes.rect->rect);
            if (!usable(rect)) return refuse("the field is too small");
            auto r = set_widget_rect(document, field.widgets[changes.rect->widget].object, rect);
            if (!r) return r;
        }
        if (auto r = write_scripts(document, field, changes); !r) return r;
        if (changes.look) {
            for (const FieldWidget& widget : field.widgets) {
                // A merged field and widget already has this text from write_field_properties;
                // separate widgets are handed the same text as the field.
                if (widget.object == field.object) continue;
                auto r = update_widget_default_appearance(document, widget.object, da);
                if (!r) return r;
            }
        }
        // check_field has already tested the widget index. This step reads /MK afresh, so it
        // builds on the colours and check style written above.
        if (changes.rotation) {
            auto r = write_rotation(document, field.widgets[changes.rotation->widget],
                                    changes.rotation->degrees, turned);
            if (!r) return r;
        }
        // Caption and check style both use /MK /CA but never meet, because one is accepted only
        // for push buttons and the other only for check boxes and radio buttons.
        if (changes.caption) {
            return set_mk_text(document, field.widgets[changes.caption->widget].object, "CA",
                               changes.caption->text);
        }
        return {};
    };
    if (auto written = chain(); !written) return std::unexpected(written.error());
    return name;
}

}  // namespace

std::expected<std::string, FormError> apply_field_properties(cos::Document& document,
                                                             std::string_view full_name,
                                                             const FieldPropertyChanges& changes) {
    if (auto checked = check_patch(changes); !checked) return std::unexpected(checked.error());
    // A copy taken before any write: the checks, the name comparison and the object references all
    // come from it, and later writes don't update it.
    const std::vector<FormField> fields = read_form_fields(document).fields;
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const FormField& f) { return f.name == full_name; });
    if (field == fields.end()) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    const auto turned = check_field(full_name, *field, changes);
    if (!turned) return std::unexpected(turned.error());

    // A lock change is written before the others. When it is the only one, the function ends here
    // without redrawing, since no other property changed.
    if (changes.locked) {
        if (auto locked = write_lock(document, *field, *changes.locked); !locked) {
            return std::unexpected(locked.error());
        }
        if (only_locked(changes)) return std::string(full_name);
    }
    auto name = write_changes(document, fields, *field, changes, *turned);
    if (!name) return name;
    std::optional<std::size_t> widget;
    if (only_caption(changes)) widget = static_cast<std::size_t>(changes.caption->widget);
    // The name returned by write_changes is used because the old one no longer finds a renamed
    // field.
    if (auto drawn = regenerate_field_appearance(document, *name, widget); !drawn) {
        return std::unexpected(drawn.error());
    }
    // A new or removed calculation can affect field values, so they are recalculated once the
    // script and the calculation order are in place.
    if (changes.calculation) {
        auto recalculated = recalculate_fields(document, pass_through_runner());
        if (!recalculated) return std::unexpected(recalculated.error());
    }
    return name;
}

}  // namespace ts::forms
