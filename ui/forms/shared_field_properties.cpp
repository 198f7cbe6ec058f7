/*
 * Gathers the properties that several form fields have in common and turns the ticked ones back
 * into edits, at most one per field. build_shared_field_properties resolves names to fields, reads
 * their looks and fills a state whose properties carry the first field's value and a mixed mark.
 * apply_shared_field_properties later takes that state, finds the fields again by name and works
 * out the changes field by field. The session id and edit count stored in the state tie the two
 * together: if either differs, the apply step refuses.
 */
#include "ui/forms/shared_field_properties.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "forms/field_look.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/prepare/field_property_editors.hpp"

namespace ts::ui {

namespace {

using forms::FieldKind;
using forms::FormField;

// The first two bits switch a behaviour off, so their rows are inverted: a clear bit shows as on.
// The third shows as it is.
constexpr std::uint32_t kSharedDoNotScroll = 0x800000;
constexpr std::uint32_t kSharedDoNotSpellCheck = 0x400000;
constexpr std::uint32_t kSharedCommitOnSelection = 0x4000000;

// The first field of each full name, by name.
std::unordered_map<std::string_view, const FormField*> first_fields_by_name(
    const std::vector<FormField>& fields) {
    // Keys are views into the fields' own names and values point at the fields, so the index must
    // not outlive the vector or a change to it. try_emplace keeps the earlier field when a name
    // repeats.
    std::unordered_map<std::string_view, const FormField*> index;
    index.reserve(fields.size());
    for (const FormField& field : fields) index.try_emplace(field.name, &field);
    return index;
}

bool same_value(double a, double b) { return a == b; }  // a NaN is never the same
template <typename T>
bool same_value(const T& a, const T& b) {
    return a == b;
}

// The first value, and mixed when a later field's differs.
template <typename T, typename Read>
SharedProperty<T> shared_of(std::span<const FormField* const> fields, Read read) {
    // `fields` must not be empty, since the first one is read at once; the builder turns away
    // fewer than two and common_multiline checks first.
    SharedProperty<T> property;
    property.value = read(*fields.front());
    for (const FormField* field : fields.subspan(1)) {
        if (!same_value(property.value, read(*field))) {
            property.mixed = true;
            break;
        }
    }
    return property;
}

// The same reading over looks, but an empty span gives nothing instead of being ruled out
// beforehand. Once mixed is set, the || stops reading further looks.
template <typename T, typename Read>
std::optional<CommonValue<T>> common_look_value(std::span<const forms::FieldAppearance> looks,
                                                Read read) {
    if (looks.empty()) return std::nullopt;
    CommonValue<T> common{read(looks.front()), false};
    for (const forms::FieldAppearance& look : looks.subspan(1))
        common.mixed = common.mixed || !same_value(common.value, read(look));
    return common;
}

template <typename T>
SharedProperty<T> as_property(const std::optional<CommonValue<T>>& common) {
    SharedProperty<T> property;
    if (common) {
        property.value = common->value;
        property.mixed = common->mixed;
    }
    return property;
}

// One locked widget is enough for the whole field to count as locked.
bool has_locked_widget(const FormField& field) {
    return std::ranges::any_of(field.widgets, [](const auto& widget) { return widget.locked; });
}

bool placed_on_a_page(const FormField& field) {
    return std::ranges::any_of(field.widgets,
                               [](const auto& widget) { return widget.page.has_value(); });
}

// True for an empty span too, so the kind flags mean something only once there are fields.
template <typename Test>
bool every_field(std::span<const FormField* const> fields, Test test) {
    return std::ranges::all_of(fields, [&](const FormField* field) { return test(field->kind); });
}

// Rows depend on the kinds in the selection: all text fields get the text rows, all choice fields
// the choice rows, and any other mix gets none. Combo and list fields together get just the two
// rows they share.
std::vector<SharedFlag> shared_flag_rows(std::span<const FormField* const> fields, bool all_text,
                                         bool all_choice) {
    std::vector<SharedFlag> rows;
    const auto add = [&](const char* label, std::uint32_t mask, bool invert) {
        SharedFlag row;
        row.label = label;
        row.mask = mask;
        row.invert = invert;
        rows.push_back(std::move(row));
    };
    if (all_text) {
        add("Scroll long text", kSharedDoNotScroll, true);
        add("Check spelling", kSharedDoNotSpellCheck, true);
        add("Password", forms::kFlagPassword, false);
        add("Comb of characters", forms::kFlagComb, false);
        add("Field is used for file selection", forms::kFlagFileSelect, false);
    } else if (all_choice) {
        add("Sort items", forms::kFlagSort, false);
        add("Commit selected value immediately", kSharedCommitOnSelection, false);
        if (every_field(fields, [](FieldKind kind) { return kind == FieldKind::Combo; }))
            add("Allow user to enter custom text", forms::kFlagEdit, false);
        if (every_field(fields, [](FieldKind kind) { return kind == FieldKind::List; }))
            add("Multiple selection", forms::kFlagMultiSelect, false);
    }
    // Values are filled in once the rows exist, by one rule: shown is the bit, flipped when the
    // row is inverted. For "Check spelling", a field whose bit is clear gives false != true, so it
    // shows as on.
    for (SharedFlag& row : rows) {
        const auto shown = [&](const FormField& field) {
            return ((field.flags & row.mask) != 0) != row.invert;
        };
        row.value = shown(*fields.front());
        row.mixed = std::ranges::any_of(
            fields.subspan(1), [&](const FormField* field) { return shown(*field) != row.value; });
    }
    return rows;
}

// Compares exactly, including case, against the font name taken from the default appearance; a
// name outside the list leads to the "Custom font" label unless the fonts are mixed.
bool standard_font_name(std::string_view name) {
    constexpr std::array<std::string_view, 6> kNames{"Helv",    "TiRo",      "Cour",
                                                     "Courier", "Helvetica", "Times-Roman"};
    return std::ranges::find(kNames, name) != kNames.end();
}

const char* field_font_label(forms::FieldFont font) {
    switch (font) {
        case forms::FieldFont::TimesRoman:
            return "Times Roman";
        case forms::FieldFont::Courier:
            return "Courier";
        case forms::FieldFont::Helvetica:
            break;
    }
    return "Helvetica";
}

// The change set of one field from the ticked rows.
forms::FieldPropertyChanges shared_changes_for(const BulkFieldProperties& state,
                                               const FormField& field,
                                               const cos::Document* document) {
    // Starts with no change set. Each row below adds to it only when ticked, and most also only
    // when the field differs, so values that already match stay out of the result.
    forms::FieldPropertyChanges changes;
    // A missing tooltip counts as an empty one, so an empty value writes nothing to a field
    // without a tooltip.
    if (state.tooltip.checked && state.tooltip.value != field.tooltip.value_or(std::string()))
        changes.tooltip = state.tooltip.value;
    const bool read_only = (field.flags & forms::kFlagReadOnly) != 0;
    if (state.read_only.checked && read_only != state.read_only.value)
        changes.read_only = state.read_only.value;
    const bool required = (field.flags & forms::kFlagRequired) != 0;
    if (state.required.checked && required != state.required.value)
        changes.required = state.required.value;
    if (state.locked.checked && has_locked_widget(field) != state.locked.value)
        changes.locked = state.locked.value;
    // The present size is not compared here: with all_font set, a ticked row yields a change for
    // every field.
    if (state.font_size.checked && state.all_font) changes.font_size = state.font_size.value;

    // Font and text colour count only when all the fields can carry them; without this test,
    // ticking them alone in another selection would create a patch with nothing in it.
    const bool font_rows = state.all_font && (state.font.checked || state.text_colour.checked);
    if (state.border_colour.checked || state.fill_colour.checked || state.border_width.checked ||
        state.border_style.checked || font_rows) {
        forms::AppearancePatch patch;
        // There are three outcomes: an unticked row leaves the colour alone, a ticked row without
        // a value removes it, and a ticked row with a value sets it. Text colour has no removed
        // state here and is assigned directly below.
        const auto colour =
            [](const SharedProperty<std::optional<forms::Rgb>>& property) -> forms::PatchColour {
            if (!property.checked) return forms::ColourUnchanged{};
            if (!property.value) return forms::ColourRemoved{};
            return *property.value;
        };
        patch.border_colour = colour(state.border_colour);
        patch.fill_colour = colour(state.fill_colour);
        if (state.border_width.checked) patch.border_width = state.border_width.value;
        if (state.border_style.checked) patch.border_style = state.border_style.value;
        if (state.all_font && state.text_colour.checked)
            patch.text_colour = state.text_colour.value;
        if (state.all_font && state.font.checked) patch.font = state.font.value;
        changes.appearance_patch = patch;
    }
    if (state.all_text && state.multiline.checked &&
        ((field.flags & forms::kFlagMultiline) != 0) != state.multiline.value)
        changes.multiline = state.multiline.value;
    // Zero stands for no limit. With 0 chosen and a field limited to 10, the outer optional is set
    // and the inner one empty, which says remove the limit; an empty outer one would say no
    // change. A field without a limit compares as 0, so choosing 0 leaves it alone.
    if (state.all_text && state.max_len.checked &&
        state.max_len.value != field.max_len.value_or(0)) {
        if (state.max_len.value > 0)
            changes.max_len.emplace(state.max_len.value);
        else
            changes.max_len.emplace(std::nullopt);
    }
    // The comparison uses the signed value as read; a negative one is raised to 0 only when
    // written, since the cast to unsigned would turn -1 into a huge number.
    if (state.alignment.checked && (state.all_text || state.all_choice) &&
        state.alignment.value != field.quadding)
        changes.alignment =
            static_cast<std::uint64_t>(std::max<std::int64_t>(0, state.alignment.value));
    // Without a document the present style can't be read, so the ticked style is written without
    // comparing.
    if (state.all_check && state.check_style.checked &&
        (!document || state.check_style.value != forms::field_check_style(*document, field)))
        changes.check_style = state.check_style.value;
    for (const SharedFlag& row : state.flags) {
        if (!row.checked) continue;
        // The rule of shared_flag_rows, then turned back into a bit. Choosing on for "Scroll long
        // text" over a set bit: shown is true != true, so false, which differs from on, and the
        // pushed value true != true clears the bit.
        const bool shown = ((field.flags & row.mask) != 0) != row.invert;
        if (shown != row.value) changes.flag_changes.push_back({row.mask, row.value != row.invert});
    }
    return changes;
}

}  // namespace

std::optional<CommonValue<forms::CheckStyle>> common_check_style(
    const cos::Document& document, std::span<const forms::FormField* const> fields) {
    if (fields.empty()) return std::nullopt;
    CommonValue<forms::CheckStyle> common{forms::field_check_style(document, *fields.front()),
                                          false};
    for (const FormField* field : fields.subspan(1)) {
        if (forms::field_check_style(document, *field) != common.value) {
            common.mixed = true;
            break;
        }
    }
    return common;
}

std::optional<CommonValue<forms::Rgb>> common_text_colour(
    std::span<const forms::FieldAppearance> looks) {
    return common_look_value<forms::Rgb>(looks, [](const auto& look) { return look.text_colour; });
}

// There are two levels of absence: an empty outer optional means there were no looks, an empty
// inner one means the look has no fill. Looks that all lack a fill agree and are not mixed.
std::optional<CommonValue<std::optional<forms::Rgb>>> common_fill_colour(
    std::span<const forms::FieldAppearance> looks) {
    return common_look_value<std::optional<forms::Rgb>>(
        looks, [](const auto& look) { return look.fill_colour; });
}

std::optional<CommonValue<std::optional<forms::Rgb>>> common_border_colour(
    std::span<const forms::FieldAppearance> looks) {
    return common_look_value<std::optional<forms::Rgb>>(
        looks, [](const auto& look) { return look.border_colour; });
}

std::optional<CommonValue<bool>> common_multiline(std::span<const forms::FormField* const> fields) {
    if (fields.empty()) return std::nullopt;
    const SharedProperty<bool> property = shared_of<bool>(
        fields, [](const FormField& field) { return (field.flags & forms::kFlagMultiline) != 0; });
    return CommonValue<bool>{property.value, property.mixed};
}

std::expected<BulkFieldProperties, std::string> build_shared_field_properties(
    const engine::Session& session, std::span<const std::string> names) {
    const std::vector<FormField>& all = *session.form_fields;
    if (all.empty() || names.empty()) return std::unexpected(kSharedFieldsNotFound);
    const auto by_name = first_fields_by_name(all);
    std::vector<const FormField*> fields;
    fields.reserve(names.size());
    for (const std::string& name : names) {
        const auto found = by_name.find(name);
        if (found == by_name.end()) return std::unexpected(kSharedFieldsNotFound);
        fields.push_back(found->second);
    }
    // A view-only document, or a field with no widget on a page, can't be
    // changed with the others.
    if (!session.document || !std::ranges::all_of(fields, [](const FormField* field) {
            return placed_on_a_page(*field);
        }))
        return std::unexpected(kSharedFieldWithoutWidget);
    // This comes after the name and page checks, so a single field without a widget on a page
    // reports that instead.
    if (fields.size() < 2) return std::unexpected(kSharedFieldsNotFound);
    const cos::Document& document = *session.document;
    std::vector<forms::FieldAppearance> looks;
    looks.reserve(fields.size());
    for (const FormField* field : fields)
        looks.push_back(forms::read_field_properties(document, *field));

    BulkFieldProperties state;
    state.names.assign(names.begin(), names.end());
    state.document = session.id;
    state.edit_count = session.edit_count;
    // The kind flags must be set before the flag rows and the check style, which are chosen by
    // them; the apply step reads them again.
    state.all_text = every_field(fields, [](FieldKind kind) { return kind == FieldKind::Text; });
    state.all_choice = every_field(
        fields, [](FieldKind kind) { return kind == FieldKind::Combo || kind == FieldKind::List; });
    state.all_check = every_field(fields, [](FieldKind kind) {
        return kind == FieldKind::CheckBox || kind == FieldKind::Radio;
    });
    state.all_font = every_field(fields, [](FieldKind kind) {
        return kind == FieldKind::Text || kind == FieldKind::PushButton ||
               kind == FieldKind::Combo || kind == FieldKind::List;
    });
    state.flags = shared_flag_rows(fields, state.all_text, state.all_choice);

    state.tooltip = shared_of<std::string>(
        fields, [](const FormField& field) { return field.tooltip.value_or(std::string()); });
    state.read_only = shared_of<bool>(
        fields, [](const FormField& field) { return (field.flags & forms::kFlagReadOnly) != 0; });
    state.required = shared_of<bool>(
        fields, [](const FormField& field) { return (field.flags & forms::kFlagRequired) != 0; });
    state.locked = shared_of<bool>(fields, has_locked_widget);
    state.font_size = shared_of<double>(
        fields, [](const FormField& field) { return da_font_size(field.default_appearance); });
    state.alignment =
        shared_of<std::int64_t>(fields, [](const FormField& field) { return field.quadding; });
    state.multiline = as_property(common_multiline(fields));
    state.max_len = shared_of<std::uint64_t>(
        fields, [](const FormField& field) { return field.max_len.value_or(0); });
    if (state.all_check) state.check_style = as_property(common_check_style(document, fields));

    state.text_colour = as_property(common_text_colour(looks));
    state.border_colour = as_property(common_border_colour(looks));
    state.fill_colour = as_property(common_fill_colour(looks));
    const auto look_property = [&](auto read) {
        using T = decltype(read(looks.front()));
        return as_property(common_look_value<T>(looks, read));
    };
    state.border_width = look_property([](const auto& look) { return look.border_width; });
    state.border_style = look_property([](const auto& look) { return look.border_style; });
    state.font = look_property([](const auto& look) { return look.font; });
    // Looks that agree may still name different font resources.
    const std::string first_font = da_font_name(fields.front()->default_appearance);
    // For example, the names "Helv" and "Helvetica" count as mixed even when both looks read as
    // the same font.
    state.font.mixed = state.font.mixed || std::ranges::any_of(fields, [&](const FormField* field) {
                           return da_font_name(field->default_appearance) != first_font;
                       });
    // Mixed is tested first, because the name and font used in the other branches are the first
    // field's alone.
    if (state.font.mixed)
        state.font_label = "Mixed";
    else if (standard_font_name(first_font))
        state.font_label = field_font_label(state.font.value);
    else
        state.font_label = "Custom font";
    return state;
}

std::expected<std::vector<engine::DocumentEdit>, std::string> apply_shared_field_properties(
    const BulkFieldProperties& state, const engine::Session& session) {
    if (session.id != state.document || session.edit_count != state.edit_count)
        return std::unexpected(kSharedDocumentChanged);
    const auto by_name = first_fields_by_name(*session.form_fields);
    std::vector<const FormField*> fields;
    fields.reserve(state.names.size());
    // All names are resolved before the first edit is built, so a missing field yields an error
    // and no partial list.
    for (const std::string& name : state.names) {
        const auto found = by_name.find(name);
        if (found == by_name.end())
            return std::unexpected(
                fill_placeholders(tr("The field {name} no longer exists."), {{"name", name}}));
        fields.push_back(found->second);
    }
    const cos::Document* document = session.document ? &*session.document : nullptr;
    std::vector<engine::DocumentEdit> list;
    for (const FormField* field : fields) {
        forms::FieldPropertyChanges changes = shared_changes_for(state, *field, document);
        // Fields with nothing to change get no edit, so the list may be empty though rows were
        // ticked.
        if (forms::field_property_changes_eq(changes, forms::FieldPropertyChanges{})) continue;
        list.push_back(engine::edits::SetFieldProperties{field->name, std::move(changes)});
    }
    return list;
}

}  // namespace ts::ui
