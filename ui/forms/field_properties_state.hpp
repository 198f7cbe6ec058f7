#pragma once
// The Field Properties dialog's private copy of one field, seen through one
// of its widgets, and the copy as it stood when the dialog opened. Nothing
// here touches the document: OK compares the two (field_properties_command).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/field_action.hpp"
#include "forms/field_format.hpp"
#include "forms/field_model.hpp"
#include "forms/field_property_changes.hpp"

namespace ts::engine {
struct Session;
}

namespace ts::ui {

// The smallest side of a widget, in points.
inline constexpr double kSmallestFieldSide = 4;

// The tabs in the order they are shown.
enum class FieldPropertiesTab : std::uint8_t {
    General = 0,
    Appearance = 1,
    Position = 2,
    Options = 3,
    Format = 4,
    Validate = 5,
    Calculate = 6,
    Actions = 7,
};

struct FieldPropertiesState {
    // Identity and frame.
    forms::FieldKind kind = forms::FieldKind::Text;
    std::string full_name;           // as opened; addresses the field on OK
    std::uint32_t widget_index = 0;  // among the field's widgets
    FieldPropertiesTab tab = FieldPropertiesTab::General;
    bool locked = false;
    // The whole record as opened (holding no copy itself); never changed
    // while the dialog is open.
    std::shared_ptr<const FieldPropertiesState> as_opened;

    // General.
    std::string name;  // the partial name: after the last "."
    std::string tooltip;
    bool read_only = false;
    bool required = false;

    // Appearance.
    double font_size = 0;  // 0: automatic
    std::optional<forms::FieldAppearance> appearance;

    // Position: the widget's lower-left corner and size, in page points.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::uint32_t rotation = 0;

    // Options.
    std::uint32_t flags = 0;
    bool multiline = false;
    bool has_max_length = false;
    std::uint64_t max_length = 0;
    std::int64_t alignment = 0;
    std::string default_value;
    std::string on_state_name;
    std::string caption;
    std::vector<std::string> options;
    std::string new_option_text;
    std::optional<forms::CheckStyle> check_style;

    // Format, Validate and Calculate.
    forms::FieldFormat format;
    forms::FieldValidation validation;
    forms::FieldCalculation calculation;
    std::vector<std::string> other_field_names;

    // Actions.
    std::vector<forms::TriggeredAction> actions;
    forms::WidgetTrigger new_action_trigger = forms::WidgetTrigger::MouseUp;
    std::uint32_t new_action_kind = 0;
    std::string new_action_text;
};

// Every member the field record holds, for the widget at `widget_index`
// (a missing widget gives an empty rectangle, rotation 0 and no caption),
// with its copy as opened. The appearance, check style, other names and
// actions are left to the opener, which reads them from the document.
FieldPropertiesState build_field_properties_state(const forms::FormField& field,
                                                  std::uint32_t widget_index);

// The state of the first field named `full_name` in the session, with the
// look, check style, actions and other field names read from its document;
// none when there is no such field or no document to read.
std::optional<FieldPropertiesState> field_properties_of(const engine::Session& session,
                                                        std::string_view full_name,
                                                        std::uint32_t widget_index);

// A copy owning its own copy as opened.
FieldPropertiesState clone_field_properties_state(const FieldPropertiesState& state);

// Stores a copy of the state as it stands as the copy as opened.
void keep_as_opened(FieldPropertiesState& state);

// The tabs a field of the kind shows, in order.
std::vector<std::pair<FieldPropertiesTab, const char*>> field_properties_tabs(
    forms::FieldKind kind);

// The title: "Text Field Properties", "Check Box Properties", ...
const char* field_properties_title(forms::FieldKind kind);

// Whether the body is drawn disabled: the field was locked when the dialog
// opened and "Locked" is still ticked.
bool field_properties_locked(const FieldPropertiesState& state);

// A new rotation; a quarter turn turns the rectangle about its centre.
void choose_field_rotation(FieldPropertiesState& state, std::uint32_t degrees);

// Appends the trimmed text when it is not blank and empties the text;
// true when an item was added.
bool add_choice_item(std::vector<std::string>& items, std::string& new_item);

// While the comb bit is set: a limit (10 when it was 0), single-line, not a
// password and not a file selection.
void keep_comb_rules(bool& multiline, bool& has_max_length, std::uint64_t& max_length,
                     std::uint32_t& flags);

}  // namespace ts::ui
