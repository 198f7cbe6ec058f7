#pragma once
// One pass of the Combine picture service at the end of every frame: it
// keeps the pictures and jobs the list still wants, takes finished
// pictures, starts or reuses render pools for what the cards and the
// preview asked for, keeps the texture memory within its budget and says
// when the next frame is needed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/canvas/page_rendering.hpp"
#include "ui/combine_grid/grid_state.hpp"
#include "ui/combine_ui/combine_state.hpp"

namespace ts::ui {

inline constexpr std::uint32_t kThumbnailSideLimit = 1536;
inline constexpr std::uint32_t kPreviewSideLimit = 2048;
inline constexpr std::uint64_t kThumbnailBudgetBytes = 32ull << 20;
inline constexpr std::uint64_t kThumbnailPassBytes = 8ull << 20;
inline constexpr std::size_t kThumbnailResultsPerPass = 4;
inline constexpr std::uint64_t kThumbnailBusyWorkers = 3;
inline constexpr std::size_t kThumbnailParkedPools = 3;
inline constexpr double kThumbnailParkSeconds = 2.0;

struct ThumbnailServiceInputs {
    // The Combine view fills the document area (no document tab active).
    bool combine_shown = false;
    double now = 0.0;  // the toolkit's input time, seconds
    std::uint32_t max_texture_side = 16384;
};

// Seconds until the next frame is wanted (0: at once), or none.
std::optional<double> service_combine_thumbnails(CombineState& combine, CombineGridState& grid,
                                                 TextureStore& textures,
                                                 const ThumbnailServiceInputs& inputs);

// What the automation snapshot reports of the Combine pictures.
struct CombinePreviewReport {
    std::string name;
    std::uint64_t page = 0;
    ThumbnailStatus status;
};
std::optional<CombinePreviewReport> combine_preview_state(const CombineState& combine,
                                                          const CombineGridState& grid);
std::vector<std::uint64_t> combine_expanded_positions(const CombineState& combine);
std::vector<ThumbnailStatus> combine_first_page_statuses(const CombineState& combine,
                                                         const CombineGridState& grid);

}  // namespace ts::ui
