/*
 * Builds the editable state of the Field Properties dialog from a form field and holds the rules
 * that keep its values consistent while they are edited. A state carries a snapshot of itself as
 * it was opened, taken once its values are filled in, and that snapshot has none of its own. The
 * rest chooses tabs and titles by field kind, decides whether the dialog is locked, and changes
 * rotation, choice items and comb settings in place.
 */
#include "ui/forms/field_properties_state.hpp"

#include <algorithm>
#include <ranges>

#include "base/white_space.hpp"
#include "engine/engine.hpp"
#include "forms/field_actions.hpp"
#include "forms/field_look.hpp"
#include "ui/prepare/field_property_editors.hpp"

namespace ts::ui {

namespace {

using forms::FieldKind;

// The name form.address.city gives city; a name without a dot is returned whole.
std::string partial_field_name(const std::string& full_name) {
    const std::size_t dot = full_name.rfind('.');
    return dot == std::string::npos ? full_name : full_name.substr(dot + 1);
}

// True for 90 and 270, where width and height trade places, and false for 0, 180 and 360.
bool is_quarter_turn(std::uint32_t degrees) { return degrees % 180 != 0; }

}  // namespace

FieldPropertiesState build_field_properties_state(const forms::FormField& field,
                                                  std::uint32_t widget_index) {
    FieldPropertiesState state;
    state.kind = field.kind;
    state.full_name = field.name;
    state.widget_index = widget_index;
    state.locked = std::ranges::any_of(field.widgets, &forms::FieldWidget::locked);
    state.name = partial_field_name(field.name);
    state.tooltip = field.tooltip.value_or(std::string());
    state.read_only = (field.flags & forms::kFlagReadOnly) != 0;
    state.required = (field.flags & forms::kFlagRequired) != 0;
    state.font_size = da_font_size(field.default_appearance);
    // An index past the last widget leaves the position, size, rotation and caption at their
    // defaults instead of failing.
    if (widget_index < field.widgets.size()) {
        const forms::FieldWidget& widget = field.widgets[widget_index];
        state.x = widget.rect[0];
        state.y = widget.rect[1];
        state.width = widget.rect[2] - widget.rect[0];
        state.height = widget.rect[3] - widget.rect[1];
        state.rotation = widget.rotation;
        state.on_state_name = widget.on_state.value_or(std::string());
        state.caption = widget.caption.value_or(std::string());
    }
    state.flags = field.flags;
    state.multiline = (field.flags & forms::kFlagMultiline) != 0;
    state.has_max_length = field.max_len.has_value();
    state.max_length = field.max_len.value_or(0);
    state.alignment = field.quadding;
    // Only the first default value is carried into the state.
    if (!field.default_value.empty()) state.default_value = field.default_value.front();
    for (const forms::FieldOption& option : field.options) state.options.push_back(option.label);
    state.format = field.actions.format;
    if (field.actions.range) state.validation.value = *field.actions.range;
    state.calculation = field.actions.calculation;
    keep_as_opened(state);
    return state;
}

std::optional<FieldPropertiesState> field_properties_of(const engine::Session& session,
                                                        std::string_view full_name,
                                                        std::uint32_t widget_index) {
    if (!session.document) return std::nullopt;
    const std::vector<forms::FormField>& fields = *session.form_fields;
    const auto found = std::ranges::find(fields, full_name, &forms::FormField::name);
    if (found == fields.end()) return std::nullopt;
    FieldPropertiesState state = build_field_properties_state(*found, widget_index);
    state.appearance = forms::read_field_properties(*session.document, *found);
    if (found->kind == FieldKind::CheckBox || found->kind == FieldKind::Radio)
        state.check_style = forms::field_check_style(*session.document, *found);
    for (const forms::FormField& other : fields)
        if (other.name != found->name) state.other_field_names.push_back(other.name);
    // Unreadable actions start an empty list, which is sent only when the
    // user adds one.
    state.actions = forms::read_field_actions(*session.document, full_name)
                        .value_or(std::vector<forms::TriggeredAction>{});
    // The builder took its snapshot before the appearance, check style, other names and actions
    // were filled in; this one replaces it so that they belong to the opened values too.
    keep_as_opened(state);
    return state;
}

// A plain copy would share the snapshot through its shared pointer; the clone gets a separate one.
FieldPropertiesState clone_field_properties_state(const FieldPropertiesState& state) {
    FieldPropertiesState copy = state;
    if (state.as_opened) {
        FieldPropertiesState opened = *state.as_opened;
        opened.as_opened = nullptr;
        copy.as_opened = std::make_shared<const FieldPropertiesState>(std::move(opened));
    }
    return copy;
}

void keep_as_opened(FieldPropertiesState& state) {
    FieldPropertiesState opened = state;
    // Cleared before the snapshot is stored, or each new one would hold the previous one and keep
    // it alive.
    opened.as_opened = nullptr;
    state.as_opened = std::make_shared<const FieldPropertiesState>(std::move(opened));
}

std::vector<std::pair<FieldPropertiesTab, const char*>> field_properties_tabs(FieldKind kind) {
    std::vector<std::pair<FieldPropertiesTab, const char*>> tabs{
        {FieldPropertiesTab::General, "General"},
        {FieldPropertiesTab::Appearance, "Appearance"},
        {FieldPropertiesTab::Position, "Position"},
    };
    // Signature fields have no options to edit.
    if (kind != FieldKind::Signature) tabs.emplace_back(FieldPropertiesTab::Options, "Options");
    // Display formats, ranges and calculations are for typed and chosen text.
    if (kind == FieldKind::Text || kind == FieldKind::Combo) {
        tabs.emplace_back(FieldPropertiesTab::Format, "Format");
        tabs.emplace_back(FieldPropertiesTab::Validate, "Validate");
        tabs.emplace_back(FieldPropertiesTab::Calculate, "Calculate");
    }
    tabs.emplace_back(FieldPropertiesTab::Actions, "Actions");
    return tabs;
}

const char* field_properties_title(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text:
            return "Text Field Properties";
        case FieldKind::CheckBox:
            return "Check Box Properties";
        case FieldKind::Radio:
            return "Radio Button Properties";
        case FieldKind::PushButton:
            return "Button Properties";
        case FieldKind::Combo:
            return "Dropdown Properties";
        case FieldKind::List:
            return "List Box Properties";
        case FieldKind::Signature:
            return "Digital Signature Properties";
    }
    return "Text Field Properties";
}

// Both must hold: a field opened locked is freed as soon as locked is cleared in the state, and
// one opened unlocked stays editable after locked is set. Without a snapshot the answer is false.
bool field_properties_locked(const FieldPropertiesState& state) {
    return state.as_opened && state.as_opened->locked && state.locked;
}

void choose_field_rotation(FieldPropertiesState& state, std::uint32_t degrees) {
    // Only a change between upright and sideways moves the box, and its centre stays put. From x
    // 100, y 200, 80 by 20, a turn from 0 to 90 gives x 130, y 170, 20 by 80, both centred on 140,
    // 210; from 0 to 180 only the rotation changes.
    if (is_quarter_turn(degrees) != is_quarter_turn(state.rotation)) {
        state.x += state.width / 2 - state.height / 2;
        state.y += state.height / 2 - state.width / 2;
        std::swap(state.width, state.height);
    }
    state.rotation = degrees;
}

bool add_choice_item(std::vector<std::string>& items, std::string& new_item) {
    // The trimmed text is a view into new_item, so it is copied into the list before new_item is
    // cleared. Text of white space alone is left in place and returns false.
    const std::string_view trimmed = base::trim_white_space(new_item);
    if (trimmed.empty()) return false;
    items.emplace_back(trimmed);
    new_item.clear();
    return true;
}

void keep_comb_rules(bool& multiline, bool& has_max_length, std::uint64_t& max_length,
                     std::uint32_t& flags) {
    // PDF gives the comb flag meaning only with a maximum length and without multiline, password
    // and file select, so these are brought into line whenever comb is on.
    if ((flags & forms::kFlagComb) == 0) return;
    has_max_length = true;
    multiline = false;
    flags &= ~(forms::kFlagPassword | forms::kFlagFileSelect);
    // A length already set, such as 6, is kept; 0 becomes 10, as a comb needs at least one cell.
    if (max_length == 0) max_length = 10;
}

}  // namespace ts::ui
