#pragma once
// Two operations that render one page for the interface and use the picture
// at once: zooming a tab to the visible content of its current page ("Fit
// visible"), and copying an area of a page to the clipboard (the snapshot
// tool). Each renders on a one-worker render pool and waits at most its time
// limit.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "render/colour.hpp"
#include "renderpool/render_pool.hpp"
#include "renderpool/worker_thread.hpp"

namespace ts::ui {

class ShellContext;
struct Documents;
struct Snapshots;

inline constexpr float kFitVisibleLongSide = 800.0f;  // pixels of the scanned picture
inline constexpr std::uint64_t kMaxSnapshotPixels = 64'000'000;
inline constexpr const char* kAreaTooLarge = "the area is too large at this zoom";
inline constexpr const char* kNoDocument = "no document";

// The picture the last snapshot took.
struct LastSnapshot {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<render::Rgba> pixels;
};

// An area of a page in page points from its top-left corner, y downward.
struct SnapshotArea {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

struct PixelWindow {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    friend bool operator==(const PixelWindow&, const PixelWindow&) = default;
};

struct SnapshotSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Pixels per page point of a snapshot, as sharp as the screen shows the page:
// the screen's pixels per point (2 when unknown) times the zoom, within
// 0.5..8, times the 4/3 view points of a page point.
float snapshot_scale(std::optional<float> pixels_per_point, float zoom);

// The pixels of the area at the scale: origin rounded down, sizes up, at
// least one pixel, each saturating at the largest 32-bit value.
PixelWindow snapshot_pixel_window(const SnapshotArea& area, float scale);

// Zooms the tab so the visible content of its current page fills the view's
// width, its top-left corner near the view's; fit width when the page shows
// nothing. The error text of a failed render otherwise.
std::optional<std::string> fit_visible_content_zoom(
    Documents& documents, std::vector<renderpool::WorkerThread>& retired_threads,
    std::size_t tab_index, renderpool::RenderPoolHooks hooks = {});

// Renders the area at its sharpness on screen, puts it on the clipboard
// (when the program uses the system clipboard) and keeps it as the last
// snapshot; its size in pixels, or why not.
std::expected<SnapshotSize, std::string> copy_snapshot_to_clipboard(
    Documents& documents, Snapshots& snapshots,
    std::vector<renderpool::WorkerThread>& retired_threads, const ShellContext* shell,
    std::size_t tab_index, std::uint64_t page, const SnapshotArea& area,
    renderpool::RenderPoolHooks hooks = {});

}  // namespace ts::ui
