#pragma once
// Stand-in for the document view until it lands: the tab record's fields the
// shell uses and neutral drawing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/settings/records.hpp"
#include "ui/standins/engine.hpp"

namespace ts::ui {

struct App;
class ShellContext;

// A text box typed on a page that is not yet a document edit.
struct PendingTextEdit {
    std::string text;
};

struct DocumentTab {
    DocumentId document_id = 0;
    std::size_t page_count = 0;
    std::size_t current_page = 0;
    bool page_grid = false;
    std::optional<PendingTextEdit> pending_text_edit;
    // Per-frame rendering records, reset at the start of every drawn frame.
    std::vector<std::size_t> thumbnail_demand;
    std::vector<std::size_t> frame_pages;
    bool document_changed = false;
    std::uint32_t frame_value = 0;
    std::uint64_t frame_counter_a = 0;
    std::uint64_t frame_counter_b = 0;
};

// An edit of the document as the engine applies it (stand-in).
struct DocumentEdit {
    std::string description;
};

std::optional<DocumentEdit> apply_text_format(const PendingTextEdit& edit);
void document_view(App& app, std::size_t tab_index);
void drive_page_rendering(App& app, ShellContext& context);

// "fit-width", "fit-page" or a whole percentage from 8 to 6400 with "%".
std::optional<ZoomSetting> parse_zoom_setting(const ZoomSetting& current, std::string_view text);
// "fit-width" (also for fit visible), "fit-page" or the percentage.
std::string zoom_setting_text(const ZoomSetting& zoom);

}  // namespace ts::ui
