#pragma once
// The three plain records of every page job: what is wanted of one page, how a
// whole document is rendered, and the answer to one request.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "render/colour.hpp"
#include "render/page_text.hpp"
#include "render/raster_memory.hpp"
#include "render/reading_mode.hpp"

namespace ts::render {

// Bit 60 of a request's tag: render with the page's own colours even when the
// document has reading colours.
inline constexpr std::uint64_t kPlainColoursTag = std::uint64_t{1} << 60;

struct WholePage {
    friend bool operator==(const WholePage&, const WholePage&) = default;
};

// A rectangle of the page picture at the request's scale, in pixels from the
// page's top-left corner.
struct PageRegion {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const PageRegion&, const PageRegion&) = default;
};

using RenderTarget = std::variant<WholePage, PageRegion>;

struct RenderRequest {
    std::uint64_t page = 0;
    std::uint64_t tag = 0;
    RenderTarget target = WholePage{};
    float scale = 1.0f;  // pixels per point
    bool want_text = false;
    bool renderer_flag = false;

    bool plain_colours() const { return (tag & kPlainColoursTag) != 0; }

    // Scales compare by bit pattern, so NaN scales are equal to themselves
    // and 0.0 differs from -0.0.
    friend bool operator==(const RenderRequest& a, const RenderRequest& b);
};

// Seeded hash of a request, so that each table can draw its own keys.
std::size_t hash_render_request(const RenderRequest& request, std::uint64_t seed);

struct RenderRequestHash {
    std::uint64_t seed = 0;
    std::size_t operator()(const RenderRequest& r) const { return hash_render_request(r, seed); }
};

// Visibility of one optional-content group, addressed by its object.
struct LayerState {
    std::uint32_t object_number = 0;
    std::uint16_t generation = 0;
    bool visible = true;
    friend bool operator==(const LayerState&, const LayerState&) = default;
};

// The annotations that draw nothing in one version of a document's bytes
// (links without an appearance), by page in ascending /Annots position, so
// that drawing those bytes need not read them. Other bytes draw them all.
struct SilentAnnotations {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::vector<std::vector<std::uint32_t>> positions;  // one list per page
};

struct RenderOptions {
    std::shared_ptr<const std::string> password;  // absent: opened without one
    std::shared_ptr<const std::vector<LayerState>> layers =
        std::make_shared<const std::vector<LayerState>>();
    std::optional<ReadingParams> reading_params;
    bool hide_comments = false;
    std::shared_ptr<const SilentAnnotations> silent_annotations;
};

// ImageNotDecoded: an image on the page could not be decoded and is left
// out. AnnotationNotDrawn: an annotation's appearance failed and that
// annotation alone is left out. ContentNotDrawn: drawing the page's own
// content failed part way, so what it draws after the failure is missing
// (its annotations are still drawn).
enum class RenderWarning { ImageNotDecoded, AnnotationNotDrawn, ContentNotDrawn };

// Exactly one of: a raster (pixels with width × height entries), a text
// (page_text set, sizes 0) or an error (error set, nothing else).
struct RenderResult {
    RasterPixels pixels;
    std::vector<RenderWarning> warnings;
    std::optional<std::string> error;
    RenderRequest request;
    std::shared_ptr<const PageText> page_text;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t elapsed_ms = 0;
};

// The size limits every raster obeys.
inline constexpr std::uint32_t kMaxWholeSide = 8192;
inline constexpr double kMaxWholePixels = 64'000'000.0;
inline constexpr std::uint32_t kMaxRegionSide = 4096;
inline constexpr float kMinRegionScale = 0.01f;
inline constexpr float kMaxRegionScale = 400.0f;

}  // namespace ts::render
