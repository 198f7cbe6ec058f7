#pragma once
// What the Prepare Form tool keeps in each tab: the selected field widgets,
// the gesture under way on a page, and the index of the widgets placed on
// each page that the page steps read.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/field_model.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

// The kind of field a click or drag on the page creates; None selects.
enum class FormTool : std::uint8_t {
    Text = 0,
    CheckBox = 1,
    Radio = 2,
    Combo = 3,
    List = 4,
    Button = 5,
    Image = 6,
    Date = 7,
    Signature = 8,
    None = 9,
};

// A selected widget of a form field: the field's full name and the widget's
// position among all its widgets (placed on a page or not).
struct SelectedWidget {
    std::string field;
    std::uint32_t widget = 0;
    friend bool operator==(const SelectedWidget&, const SelectedWidget&) = default;
};

struct PrepareGesture {
    enum class Kind : std::uint8_t { DrawField = 0, Marquee = 1, Move = 2, Resize = 3, Idle = 4 };
    Kind kind = Kind::Idle;
    // Resize: the grabbed corner lies on the smaller x edge, on the top edge.
    bool at_min_x = false;
    bool at_min_y = false;
    friend bool operator==(const PrepareGesture&, const PrepareGesture&) = default;
};

// A widget placed on a page: its field's position in the field list, its
// position among the field's widgets, and its rectangle in PDF space.
struct PageWidgetEntry {
    std::size_t field = 0;
    std::uint32_t widget = 0;
    std::array<double, 4> rect{};
};

// The placed widgets by page, in field and widget order, built from one
// field list and rebuilt only when the document's list is replaced.
struct PageWidgetIndex {
    std::shared_ptr<const std::vector<forms::FormField>> fields;
    std::map<std::uint64_t, std::vector<PageWidgetEntry>> pages;
};

struct PrepareState {
    FormTool form_tool = FormTool::None;  // copied from the page tool each frame
    // The field count when an add-field edit was queued: the next frame
    // selects what the edit created.
    std::optional<std::uint64_t> pending_field_count;
    std::vector<SelectedWidget> also_selected;  // in the order added
    std::optional<SelectedWidget> selected;     // the primary widget
    // The selection when a rubber band started, primary first.
    std::optional<std::vector<SelectedWidget>> saved_selection;
    std::uint64_t gesture_page = 0;
    PrepareGesture gesture;
    ViewPoint gesture_start;  // screen
    ViewPoint gesture_current;
    // Page clicks are ignored until no pointer button is down.
    bool wait_for_release = false;
    // Asked of the document view by the page menu and a double click.
    std::optional<std::string> duplicate_request;
    std::optional<SelectedWidget> properties_request;
    PageWidgetIndex widgets;
};

// What the Prepare Form page steps get each frame in Prepare Form mode.
struct PrepareInputs {
    PrepareState& state;
    std::shared_ptr<const std::vector<forms::FormField>> fields;
    bool modify_allowed = false;
};

}  // namespace ts::ui
