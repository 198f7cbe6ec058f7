#pragma once
// Form field widgets where this frame painted them, and the fields in
// their tab order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/field_model.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/view_geometry.hpp"
#include "ui/forms/field_stop.hpp"

namespace ts::ui {

struct DocumentTab;

struct PlacedWidget {
    const forms::FormField* field = nullptr;
    std::size_t widget_index = 0;
    std::uint64_t page = 0;
    ViewRect screen;
    float points_per_pdf_point = 1;
    const forms::FieldWidget& widget() const { return field->widgets[widget_index]; }
};

// Where a widget lies on the screen, on its page painted at `geometry`.
ViewRect widget_screen_rect(const PageGeometry& geometry, const PageInfo& page,
                            const forms::FieldWidget& widget);

// The widget on the screen when its page was painted this frame and the
// widget is not hidden.
std::optional<PlacedWidget> place(const DocumentTab& tab, const forms::FormField& field,
                                  std::size_t widget_index);

// The widgets Tab visits: placed on a page, not hidden, of a field that is
// not read-only, in the document's tab order.
std::vector<FieldStop> tab_stops(std::span<const forms::FormField> fields);

// The stop after (`forward`) or before `from` in `stops`, wrapping round;
// the first or last stop without `from` or when it is not listed.
std::optional<FieldStop> next_stop(std::span<const FieldStop> stops,
                                   const std::optional<FieldStop>& from, bool forward);

}  // namespace ts::ui
