#pragma once
// The widgets placed on each page, looked up by the Prepare Form steps
// without walking the whole field list on every page of every frame.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "forms/field_model.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {

using SharedFields = std::shared_ptr<const std::vector<forms::FormField>>;

// The widgets placed on `page`, in field and widget order; the index is
// rebuilt first when `fields` is another list than the one it holds.
// Widgets whose rectangle is not finite are left out: they get no frame
// and no hit.
std::span<const PageWidgetEntry> widgets_on_page(PageWidgetIndex& index, const SharedFields& fields,
                                                 std::uint64_t page);

}  // namespace ts::ui
