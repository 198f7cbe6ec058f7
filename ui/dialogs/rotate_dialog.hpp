#pragma once
// The Rotate Pages dialog: the turn, which pages (all, the selection or a
// range) and the even/odd and landscape/portrait filters. OK only records
// the choice; the organize area's entry turns the pages.
#include <cstdint>
#include <string>

#include "ui/canvas/documents.hpp"
#include "ui/dialogs/dialog_settings.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// What the direction shows: 180 and 270 by name, anything else as
// "Clockwise 90 degrees".
std::string rotate_direction_text(std::int64_t degrees);

// The range end set to the page count, the choice to the selection when
// there is one (else all pages), then the dialog opened.
void open_rotate_pages_dialog(const Documents& documents, Dialogs& dialogs, Requests& requests);

// `page_count` at least 1.
void rotate_body(RotatePagesState& state, std::uint64_t page_count, DialogFrame& frame,
                 const ThemePalette& palette);

// The dialog over its settings, which keep its OK of the frame.
void draw_rotate_pages_dialog(RotatePagesState& state, const AreaScope& scope, DialogFrame& frame,
                              ShellContext& context);

}  // namespace ts::ui
