#pragma once
// The Initial View tab of Document Properties, and the Binding and
// Language rows of its Advanced tab: they edit the initial-view buffer.
#include <cstdint>

#include "organize/initial_view.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// Rows of the "props" grid; every control is disabled unless `editable`.
void initial_view_tab(organize::InitialView& view, bool editable, std::uint64_t page_count,
                      Color32 label_colour);
// The value cells of "Binding" and "Language".
void binding_row(organize::InitialView& view, bool editable);
void language_row(organize::InitialView& view, bool editable);

}  // namespace ts::ui
