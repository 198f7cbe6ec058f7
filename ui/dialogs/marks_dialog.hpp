#pragma once
// The watermark and background dialogs' rows, the preview of the current
// page shared with the header and footer dialog, the check of the text and
// the OK gating, and the pick of a source file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/dialogs/tool_states.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

struct DocumentTab;

// "{verb} Header and Footer", "{verb} Watermark" or "{verb} Background",
// the verb "Update" or "Add".
std::string marks_title(const MarksDialogState& marks, std::uint8_t kind);

// The captions under the preview: the page, how many pages the mark
// touches, and, when updating, that it replaces the existing one.
std::vector<std::string> mark_preview_captions(const MarksDialogState& marks,
                                               std::uint64_t current_page,
                                               std::uint64_t page_count);

// The file dialog that asks for the source file of the open marks dialog.
FileDialogRequest mark_source_request();

// Takes a picked file for the dialog opened at `generation` (the requests'
// dialog counter when the pick started): the file is read and kept only
// when the pick comes back to the same dialog, still open.
void take_picked_mark_source(const Requests& requests, MarksDialogState& marks, NoticeState& notice,
                             std::uint64_t generation, const std::string& path);

// The picked file OK places, at the chosen page of a PDF (zero-based);
// none while the source is not a file or no file is chosen.
std::optional<engine::PictureSource> placed_mark_source(const MarksDialogState& marks);

// The rows of a watermark (kind 1) or background (2); true when
// "Browse…" was pressed.
bool watermark_background_rows(MarksDialogState& marks, std::uint8_t kind);

// The page range, the preview, the text check and OK / Cancel.
void marks_footer(MarksDialogState& marks, std::uint8_t kind, DocumentTab& tab,
                  DialogFrame& frame, const ThemePalette& palette);

// The header & footer (payload 0), watermark (1) and background (2)
// dialog over the marks settings; OK adds the mark over its page range.
std::span<const DialogEntry<MarksDialogState>> marks_dialogs();

}  // namespace ts::ui
