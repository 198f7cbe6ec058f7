#pragma once
// The camera tool's two services: where the photographed sheet's corners
// lie on a page, and the page replaced by its straightened, cleaned
// picture as one undoable step. The enhancement is split so that its long
// middle part can run away from the interface thread: the plan copies what
// it needs from the session, the picture is made from the plan alone, and
// the edit that swaps the page in is applied afterwards.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cos/object.hpp"
#include "create/images_to_pdf.hpp"
#include "engine/camera_clean.hpp"
#include "engine/camera_edges.hpp"
#include "engine/camera_straighten.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "inspect/summary.hpp"

namespace ts::engine {

inline constexpr std::string_view kEnhanceCameraLabel = "Enhance camera image";

// Raster pixels of a page rendered `raster_width` pixels wide to its PDF
// user space, and back; each the other's inverse at every rotation.
geom::Point camera_raster_to_page(geom::Point pixel, const inspect::SummaryPage& page,
                                  std::uint32_t raster_width);
geom::Point camera_page_to_raster(geom::Point point, const inspect::SummaryPage& page,
                                  std::uint32_t raster_width);

// The sheet's corners in PDF user space, top-left on screen first, then
// clockwise; nothing when the page can't be drawn or holds no clear sheet.
std::optional<PageCorners> detect_camera_corners(Engine& engine, DocumentId id, std::uint64_t page);

// What the enhancement reads of the session, copied.
struct CameraPagePlan {
    cos::SharedBytes bytes;
    std::shared_ptr<const std::string> password;
    inspect::SummaryPage page;
    std::uint64_t index = 0;
    float render_scale = 1;  // pixels per point
    std::function<std::int64_t()> now_hook;
};

std::expected<CameraPagePlan, EngineError> plan_camera_page(Engine& engine, DocumentId id,
                                                            std::uint64_t page);

// The pixels per point the page is rendered at: its pictures' own detail
// between 72 and 600 dpi (300 dpi without pictures), capped at 40
// megapixels.
float camera_render_scale(float native_scale, const inspect::SummaryPage& page);

// Reports the share done, 0..1; false asks the work to stop.
using CameraProgress = std::function<bool(float)>;

// The one-page PDF of the straightened, cleaned picture, prepared as the
// source of the page swap. Touches no session.
std::expected<cos::SharedBytes, EngineError> enhanced_camera_source(
    const CameraPagePlan& plan, const PageCorners& corners, CleanupMode mode, std::uint8_t strength,
    const CameraProgress& progress = {});

// A PDF of the picture files, each page at `dpi`, prepared as an edit's
// source.
std::expected<cos::SharedBytes, EngineError> camera_page_source(
    const std::function<std::int64_t()>& now_hook, std::span<const create::ImageInput> images,
    double dpi);

// The step that swaps the page for the enhanced one.
DocumentEdit camera_page_edit(std::uint64_t page, cos::SharedBytes source);

// All three in a row on the calling thread.
std::expected<void, EngineError> enhance_camera_page(Engine& engine, DocumentId id,
                                                     std::uint64_t page, const PageCorners& corners,
                                                     CleanupMode mode, std::uint8_t strength);

}  // namespace ts::engine
