/*
 * Finds a photographed sheet on a rendered page and swaps that page for a straightened, cleaned
 * picture of it. Corners travel between the steps in PDF user space, so those found on a small
 * raster can be used on a larger one. Planning reads the session and copies the page bytes,
 * password, page record, scale and clock. The next step renders, straightens, cleans, encodes and
 * wraps the picture in a PDF from those copies, and only the final edit touches the document
 * again. Failures come back as values, and each stage stops at the first one.
 */
#include "engine/camera.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "create/grey_png.hpp"
#include "edit/page_images.hpp"
#include "engine/derived_documents.hpp"
#include "engine/drawn_pages.hpp"
#include "engine/edit_history.hpp"
#include "filters/jpeg_encode.hpp"
#include "geom/page_turn.hpp"
#include "render/page_renderer.hpp"

namespace ts::engine {

namespace {

using Kind = EngineError::Kind;

// Scales are pixels per point, and a point is 1/72 inch: 600 / 72 = 8.33 and 300 / 72 = 4.17.
constexpr float kMaxCameraScale = 8.333333f;       // 600 dpi
constexpr float kDefaultCameraScale = 4.1666665f;  // 300 dpi
constexpr double kMaxCameraPixels = 4e7;
// Length in pixels aimed at for the page's longer side when looking for corners.
constexpr double kDetectionSide = 1200;

std::unexpected<EngineError> camera_failure(std::string text) {
    return std::unexpected(EngineError::with_text(Kind::Message, std::move(text)));
}

// At least 0.001; a NaN is taken as 0.001.
float at_least_thousandth(float v) { return std::isnan(v) ? 0.001f : std::max(v, 0.001f); }

// Only the password: the view's reading colours, hidden comments and
// layers must not change the photograph.
render::RenderResult render_camera_page(const cos::SharedBytes& bytes,
                                        std::shared_ptr<const std::string> password,
                                        std::uint64_t page, float scale) {
    render::RenderOptions options;
    options.password = std::move(password);
    render::PageRenderer renderer = render::new_page_renderer(bytes, std::move(options));
    render::RenderRequest request;
    request.page = page;
    request.scale = scale;
    render::RenderResult result = render::run_render_request(renderer, request);
    // An empty raster, or one whose pixel count does not match its size, becomes an error here, so
    // callers need to test only the error before they read width * height pixels.
    if (!result.error && (result.width == 0 || result.height == 0 ||
                          result.pixels.size() != std::size_t{result.width} * result.height))
        result.error = "the page has no pixels";
    return result;
}

// A view, not a copy: it is valid only while the result keeps its pixels. The assertion holds the
// four bytes a pixel that the length relies on.
std::span<const std::uint8_t> raster_bytes(const render::RenderResult& result) {
    static_assert(sizeof(render::Rgba) == 4);
    return {reinterpret_cast<const std::uint8_t*>(result.pixels.data()), result.pixels.size() * 4};
}

// The password the pages are drawn with, as the view draws them.
std::shared_ptr<const std::string> session_password(const Session& session) {
    return session.render_options.password;
}

// The pixels per point of the page's own pictures; none without any.
std::optional<float> native_picture_scale(const Session& session, std::uint64_t page) {
    // Without a parsed document or readable placements there is no scale, and the planner falls
    // back to its default.
    if (!session.document) return std::nullopt;
    const auto images = edit::find_page_images(*session.document, page);
    if (!images) return std::nullopt;
    std::optional<float> best;
    for (const edit::ImagePlacement& image : *images) {
        // Forms have no pixels of their own, and pictures one pixel wide or high say nothing about
        // detail.
        if (image.is_form || image.width < 2 || image.height < 2) continue;
        const cos::Matrix& m = image.matrix;
        // The matrix maps the unit square onto the page, so hypot(a, b) is the drawn width in
        // points, even when turned: 2480 pixels over 595 points give 4.17. The tiny minimum keeps
        // a collapsed matrix from dividing by zero.
        const double across = image.width / std::max(std::hypot(m.a, m.b), 1e-6);
        const double down = image.height / std::max(std::hypot(m.c, m.d), 1e-6);
        // std::max would return a NaN in its first argument, so a NaN on one axis is replaced by
        // the other axis. If both are NaN the candidate is dropped below.
        const double larger = std::isnan(across) ? down
                              : std::isnan(down) ? across
                                                 : std::max(across, down);
        const auto candidate = static_cast<float>(larger);
        if (!std::isfinite(candidate)) continue;
        if (!best || candidate > *best) best = candidate;
    }
    return best;
}

struct EncodedPicture {
    cos::Bytes bytes;
    std::string name;
};

// Black and white goes into a PNG, which is lossless, so the hard edges stay pure black and white.
// Every other mode becomes a JPEG with one or three channels, following the grey flag rather than
// the mode.
std::expected<EncodedPicture, std::string> encode_cleaned(const CleanedPicture& picture,
                                                          std::uint32_t width, std::uint32_t height,
                                                          CleanupMode mode) {
    if (picture.grey && mode == CleanupMode::BlackAndWhite) {
        auto png = create::write_grey_png(width, height, picture.samples, 1);
        if (!png) return std::unexpected(png.error());
        return EncodedPicture{std::move(*png), "camera.png"};
    }
    auto jpeg =
        filters::encode_jpeg_samples(picture.samples, picture.grey ? 1 : 3, width, height, 90);
    if (!jpeg) return std::unexpected("the JPEG encoder refused the picture");
    return EncodedPicture{std::move(*jpeg), "camera.jpg"};
}

// Without a callback the work goes on; otherwise the callback's answer decides.
bool report(const CameraProgress& progress, float done) { return !progress || progress(done); }

}  // namespace

// Goes from pixels to points, to a fraction of the page as displayed, back through the rotation,
// and then into the page box. For an unturned 612 x 792 page with its box at the origin and a
// raster 1224 wide, k is 2 and pixel (306, 396) is the fraction (0.25, 0.25), which lands at (153,
// 594).
geom::Point camera_raster_to_page(geom::Point pixel, const inspect::SummaryPage& page,
                                  std::uint32_t raster_width) {
    const float dw = at_least_thousandth(page.size[0]), dh = at_least_thousandth(page.size[1]);
    // Taken from the raster's real width, a whole number of pixels, and not from the scale asked
    // for. The same factor serves both axes.
    const double k = raster_width / static_cast<double>(std::max(page.size[0], 0.001f));
    const auto u = static_cast<float>(pixel.x / k) / dw;
    const auto v = static_cast<float>(pixel.y / k) / dh;
    const auto [a, b] = geom::unturned_fraction({u, v}, page.rotation);
    const auto& box = page.box;
    // Raster rows run downwards and PDF y runs upwards, so the vertical fraction is measured from
    // the box's top edge.
    return {box[0] + a * static_cast<double>(box[2] - box[0]),
            box[3] - b * static_cast<double>(box[3] - box[1])};
}

geom::Point camera_page_to_raster(geom::Point point, const inspect::SummaryPage& page,
                                  std::uint32_t raster_width) {
    const auto& box = page.box;
    // The minimum keeps a box without width or height from dividing by zero.
    const float w = at_least_thousandth(box[2] - box[0]), h = at_least_thousandth(box[3] - box[1]);
    const auto a = static_cast<float>((point.x - box[0]) / w);
    const auto b = static_cast<float>((box[3] - point.y) / h);
    // The fractions so far belong to the unturned box; they must be turned before they are scaled
    // by page.size, which describes the page as displayed.
    const auto [u, v] = geom::turned_fraction({a, b}, page.rotation);
    const double k = raster_width / static_cast<double>(std::max(page.size[0], 0.001f));
    return {u * static_cast<double>(page.size[0]) * k, v * static_cast<double>(page.size[1]) * k};
}

std::optional<PageCorners> detect_camera_corners(Engine& engine, DocumentId id,
                                                 std::uint64_t page) {
    const Session* session = find_session(engine, id);
    if (!session) return std::nullopt;
    const auto& pages = session->structure.inspected.pages;
    if (page >= pages.size()) return std::nullopt;
    const inspect::SummaryPage& record = pages[page];
    const float dw = record.size[0], dh = record.size[1];
    // Only the width needs the NaN test: std::max(dw, dh) already returns dw when dh is NaN.
    const float longer = std::isnan(dw) ? dh : std::max(dw, dh);
    // An 842 point side gives 1200 / 842 = 1.43. A 100 point page would need 12, so the upper
    // limit holds it at 8.33 and the raster stays smaller than the target.
    const float scale = std::clamp(static_cast<float>(kDetectionSide / std::max(1.0f, longer)),
                                   0.05f, kMaxCameraScale);
    const render::RenderResult raster =
        render_camera_page(drawn_bytes(*session), session_password(*session), page, scale);
    if (raster.error) return std::nullopt;
    const auto found = detect_page_corners(raster_bytes(raster), raster.width, raster.height);
    if (!found) return std::nullopt;
    // Converted one by one in the order found, so the corner order carries over.
    PageCorners corners;
    for (std::size_t i = 0; i < 4; ++i)
        corners[i] = camera_raster_to_page((*found)[i], record, raster.width);
    return corners;
}

float camera_render_scale(float native_scale, const inspect::SummaryPage& page) {
    // Solves (width * s) * (height * s) = 40 million for s. An 842 x 1191 point page gives about
    // 6.32, so a native 8.33 is lowered there, while a 595 x 842 page allows 8.94 and keeps its
    // native scale.
    const double cap =
        std::sqrt(kMaxCameraPixels / (std::max(page.size[0], 1.0f) *
                                      static_cast<double>(std::max(page.size[1], 1.0f))));
    const float detail = std::clamp(native_scale, 1.0f, kMaxCameraScale);
    // std::clamp lets a NaN through, and then the pixel cap alone sets the scale.
    const float scale =
        std::isnan(detail) ? static_cast<float>(cap) : std::min(detail, static_cast<float>(cap));
    return std::max(scale, 0.01f);
}

std::expected<CameraPagePlan, EngineError> plan_camera_page(Engine& engine, DocumentId id,
                                                            std::uint64_t page) {
    const Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    // Tested before any rendering, so a document that refuses edits fails at once and not after
    // the long work.
    if (session->edit_error)
        return std::unexpected(EngineError::with_text(Kind::NotEditable, *session->edit_error));
    const auto& pages = session->structure.inspected.pages;
    // Indexes count from 0, messages from 1.
    if (page >= pages.size()) return camera_failure(fmt::format("there is no page {}", page + 1));
    CameraPagePlan plan;
    plan.bytes = drawn_bytes(*session);
    plan.password = session_password(*session);
    // The record is copied along with the bytes, so the corners are later mapped with the same
    // page size, box and rotation that the plan was made from.
    plan.page = pages[page];
    plan.index = page;
    // Worked out here because it reads the session's parsed document, which the later stage has no
    // access to.
    plan.render_scale = camera_render_scale(
        native_picture_scale(*session, page).value_or(kDefaultCameraScale), plan.page);
    plan.now_hook = engine.now_hook;
    return plan;
}

std::expected<cos::SharedBytes, EngineError> camera_page_source(
    const std::function<std::int64_t()>& now_hook, std::span<const create::ImageInput> images,
    double dpi) {
    // The PDF is built apart from every open document: only the clock is shared.
    Engine builder;
    builder.now_hook = now_hook;
    return create_source_document(builder, images, true, dpi);
}

// Progress is asked only between stages, so a stop takes effect once the running stage ends. The
// last share reported is 0.9; completion shows only in the return value.
std::expected<cos::SharedBytes, EngineError> enhanced_camera_source(
    const CameraPagePlan& plan, const PageCorners& corners, CleanupMode mode, std::uint8_t strength,
    const CameraProgress& progress) {
    const std::uint64_t number = plan.index + 1;
    if (!report(progress, 0)) return camera_failure("the enhancement was stopped");
    render::RenderResult raster =
        render_camera_page(plan.bytes, plan.password, plan.index, plan.render_scale);
    if (raster.error)
        return camera_failure(
            fmt::format("page {} could not be rendered: {}", number, *raster.error));
    if (!report(progress, 0.3f)) return camera_failure("the enhancement was stopped");
    PageCorners in_raster;
    // The corners arrive in page space and are placed on this raster, whatever size the one used
    // for detection had.
    for (std::size_t i = 0; i < 4; ++i)
        in_raster[i] = camera_page_to_raster(corners[i], plan.page, raster.width);
    auto straight = straighten_page(raster_bytes(raster), raster.width, raster.height, in_raster);
    // The pixels per point really reached, needed for the dpi below and read before the raster is
    // emptied.
    const double k = raster.width / static_cast<double>(std::max(plan.page.size[0], 0.001f));
    // At up to about 40 million pixels of four bytes the raster can take 160 MB, so it is given up
    // before cleaning and encoding need memory of their own.
    raster = {};
    if (!straight) return camera_failure(straight.error());
    if (!report(progress, 0.55f)) return camera_failure("the enhancement was stopped");
    const auto cleaned =
        clean_straightened_page(straight->rgb, straight->width, straight->height, mode, strength);
    if (!cleaned) return camera_failure("the straightened page could not be cleaned up");
    if (!report(progress, 0.75f)) return camera_failure("the enhancement was stopped");
    auto encoded = encode_cleaned(*cleaned, straight->width, straight->height, mode);
    if (!encoded)
        return camera_failure(
            fmt::format("the straightened page could not be encoded: {}", encoded.error()));
    if (!report(progress, 0.9f)) return camera_failure("the enhancement was stopped");
    const create::ImageInput image{encoded->name, encoded->bytes};
    // Gives each straightened pixel the size it had on the old page: k = 4.1667 becomes 300 dpi,
    // so a picture 2480 pixels wide makes a page about 595 points wide.
    return camera_page_source(plan.now_hook, std::span(&image, 1),
                              std::clamp(k * 72.0, 1.0, 1200.0));
}

DocumentEdit camera_page_edit(std::uint64_t page, cos::SharedBytes source) {
    edits::Batch batch;
    batch.label = std::string(kEnhanceCameraLabel);
    // Page 0 of the one-page source takes the place of the given page.
    batch.edits.push_back(edits::ReplacePages{{page}, "camera.pdf", {0}, std::move(source)});
    return batch;
}

// The document is changed only by the last call, so a failure while planning or making the picture
// leaves it as it was. No progress callback is passed, so this form can't be stopped midway.
std::expected<void, EngineError> enhance_camera_page(Engine& engine, DocumentId id,
                                                     std::uint64_t page, const PageCorners& corners,
                                                     CleanupMode mode, std::uint8_t strength) {
    auto plan = plan_camera_page(engine, id, page);
    if (!plan) return std::unexpected(plan.error());
    auto source = enhanced_camera_source(*plan, corners, mode, strength);
    if (!source) return std::unexpected(source.error());
    return apply_to_document(engine, id, camera_page_edit(page, std::move(*source)));
}

}  // namespace ts::engine
