#pragma once
// What a document asks of its first view (its page mode, page layout and
// open action), and how a new tab takes it over.
#include <cstdint>
#include <optional>

#include "cos/document.hpp"
#include "engine/engine.hpp"

namespace ts::ui {

struct App;

// The side panels a new tab may open, by their stored index.
inline constexpr std::uint8_t kCommentsPanel = 0;
inline constexpr std::uint8_t kBookmarksPanel = 1;
inline constexpr std::uint8_t kPagesPanel = 2;
inline constexpr std::uint8_t kLayersPanel = 4;
inline constexpr std::uint8_t kAttachmentsPanel = 5;

struct InitialView {
    enum class PageMode : std::uint8_t { None, UseOutlines, UseThumbs, UseAttachments, UseOC };
    enum class PageLayout : std::uint8_t {
        None,
        SinglePage,
        OneColumn,
        TwoPageLeft,
        TwoColumnLeft,
        TwoPageRight,
        TwoColumnRight
    };
    // XYZ at 100 % is ActualSize, XYZ at another zoom is Zoom; FitB also
    // stands for FitBH and FitBV.
    enum class OpenView : std::uint8_t { None, ActualSize, Fit, FitH, FitV, FitB, Zoom };

    PageMode page_mode = PageMode::None;
    bool full_screen = false;
    PageLayout page_layout = PageLayout::None;
    OpenView open_view = OpenView::None;
    double open_zoom_percent = 100;
    std::uint64_t open_page = 0;
    friend bool operator==(const InitialView&, const InitialView&) = default;
};

// The catalog's /PageMode, /PageLayout and an /OpenAction that is a
// destination or a GoTo action with one; anything unusable counts as none.
InitialView read_initial_view(const cos::Document& document);

// The settings of the session's editable document; all none without one.
InitialView session_initial_view(const engine::Session& session);

// Steps of a new tab (the last one) that follow the document: the side
// panel of its page mode when it is the active tab, then its layout, zoom
// and open page.
void apply_initial_view(App& app, const InitialView& view);

// Enters full screen when the active tab's document asked for it; the
// request goes either way.
void take_full_screen_request(App& app);

}  // namespace ts::ui
