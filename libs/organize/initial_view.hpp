#pragma once
// What a viewer should do when it opens the document: side panel, page
// layout, the page and magnification to open at, window options, language
// and reading direction, read from and written to the catalog.
#include <cstdint>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

enum class PageMode : std::uint8_t { UseNone, UseOutlines, UseThumbs, UseAttachments, UseOC };
enum class PageLayout : std::uint8_t {
    Default,
    SinglePage,
    OneColumn,
    TwoPageLeft,
    TwoColumnLeft,
    TwoPageRight,
    TwoColumnRight
};
enum class OpenView : std::uint8_t {
    Default,
    ActualSize,
    FitPage,
    FitWidth,
    FitHeight,
    FitVisible,
    Zoom
};

struct InitialView {
    PageMode page_mode = PageMode::UseNone;
    bool full_screen = false;  // wins over page_mode on writing
    PageLayout page_layout = PageLayout::Default;
    std::optional<std::string> lang;
    bool fit_window = false;
    bool center_window = false;
    bool display_doc_title = false;
    bool hide_menubar = false;
    bool hide_toolbar = false;
    bool hide_window_ui = false;
    bool right_to_left = false;
    std::uint64_t open_page = 0;
    OpenView open_view = OpenView::Default;
    double zoom_percent = 100;  // Zoom only

    friend bool operator==(const InitialView&, const InitialView&) = default;
};

// Never fails: an unreadable catalog gives the default record.
InitialView read_initial_view(const cos::Document& document);

OrganizeResult<void> set_initial_view(cos::Document& document, const InitialView& view);

// Whether the window shows the document's Title instead of its file name.
bool display_doc_title(const cos::Document& document);

}  // namespace ts::organize
