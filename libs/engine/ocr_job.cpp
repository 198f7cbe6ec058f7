/*
 * Recognizes text in the drawn pages of a document and writes it back as one batch of edits.
 * plan_ocr_pages gathers from the session what the work needs; recognize_planned_page then works
 * from the plan alone, drawing a page and placing its words. apply_ocr_results looks the session
 * up again and matches each result to the pages as they are by then, since they may have changed
 * meanwhile. start_recognition runs all three steps, while recognize_document_page handles one
 * page without a session and writes nothing.
 */
#include "engine/ocr_job.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/cancel_scope.hpp"
#include "base/white_space.hpp"
#include "edit/page_images.hpp"
#include "engine/document_edit.hpp"
#include "engine/edit_history.hpp"
#include "engine/shown_page_space.hpp"
#include "text/page_text_extraction.hpp"

namespace ts::engine {

namespace {

constexpr std::string_view kRecognizeLabel = "Recognize text";

// Pixels per point of the sharpest picture the page draws, if any.
std::optional<double> native_page_resolution(const cos::Document& document, std::uint64_t page) {
    const auto images = edit::find_page_images(document, page);
    if (!images) return std::nullopt;
    std::optional<double> best;
    for (const edit::ImagePlacement& image : *images) {
        // A strip one pixel wide or high, drawn very thin, could otherwise set the resolution of
        // the whole page.
        if (image.is_form || image.width < 2 || image.height < 2) continue;
        // The matrix maps a unit square onto the page, so these lengths are the drawn width and
        // height in points. A picture 1700 pixels wide on 612 points has 2.78 pixels per point,
        // which is 200 dpi. The lower bound avoids a division by zero for a flattened picture.
        const double across = std::fmax(std::hypot(image.matrix.a, image.matrix.b), 1e-6);
        const double up = std::fmax(std::hypot(image.matrix.c, image.matrix.d), 1e-6);
        const double value = std::fmax(image.width / across, image.height / up);
        if (std::isfinite(value) && (!best || value > *best)) best = value;
    }
    return best;
}

double ocr_box_overlap(const std::array<double, 4>& a, const std::array<float, 4>& b) {
    const double w = std::fmin(a[2], b[2]) - std::fmax(a[0], b[0]);
    const double h = std::fmin(a[3], b[3]) - std::fmax(a[1], b[1]);
    // Both sides must be positive: for boxes apart in both directions the product of two negative
    // numbers would look like an overlap.
    return w > 0 && h > 0 ? w * h : 0;
}

// The words were placed with the planned page record, so they fit only a page that still has the
// same object, box and rotation.
bool page_unchanged_since_plan(const inspect::SummaryPage& a, const inspect::SummaryPage& b) {
    return a.object == b.object && a.box == b.box && a.rotation == b.rotation;
}

// Where the planned page is now: its own place when it is still there,
// else the one page that has its object, box and turn.
std::optional<std::uint64_t> page_as_planned(const std::vector<inspect::SummaryPage>& now,
                                             const PageOcrResult& result) {
    // The planned place is tried first, so a result stays where it was if several pages match. If
    // a page before it was deleted, a page planned at 4 is found at 3 by the search below.
    if (result.page < now.size() && page_unchanged_since_plan(now[result.page], result.planned))
        return result.page;
    for (std::uint64_t page = 0; page < now.size(); ++page) {
        if (page_unchanged_since_plan(now[page], result.planned)) return page;
    }
    return std::nullopt;
}

// The result has no words, so apply_ocr_results passes over it, and the caller can still show the
// error.
PageOcrResult ocr_page_failure(std::uint64_t page, const inspect::SummaryPage& planned,
                               std::string error) {
    PageOcrResult result;
    result.page = page;
    result.planned = planned;
    result.error = std::move(error);
    return result;
}

}  // namespace

std::optional<OcrPlan> plan_ocr_pages(Engine& engine, DocumentId id,
                                      const std::vector<std::uint64_t>& pages,
                                      const OcrOptions& options) {
    const Session* session = find_session(engine, id);
    if (!session) return std::nullopt;
    OcrPlan plan;
    plan.pages = session->structure.inspected.pages;
    // Indexed by page number and not by position in chosen, so pages that were not chosen keep an
    // empty entry.
    plan.native_resolution.resize(plan.pages.size());
    for (const std::uint64_t page : pages) {
        if (page < plan.pages.size()) plan.chosen.push_back(page);
    }
    // This tests the request, not the selection: an empty request means every page, while one that
    // names only pages out of range selects none.
    if (pages.empty()) {
        for (std::uint64_t page = 0; page < plan.pages.size(); ++page) plan.chosen.push_back(page);
    }
    // Without a document the resolutions stay empty, and ocr_render_scale then uses the chosen
    // one.
    if (session->document) {
        for (const std::uint64_t page : plan.chosen) {
            if (!plan.native_resolution[page]) {
                plan.native_resolution[page] = native_page_resolution(*session->document, page);
            }
        }
    }
    plan.options = options;
    plan.password = session->password;
    plan.file_bytes = session->render_source;
    return plan;
}

render::PageRenderer new_plan_renderer(const OcrPlan& plan) {
    // Only the password: reading colours, hidden comments and layers of the
    // view must not change what is recognized.
    render::RenderOptions options;
    if (plan.password) options.password = std::make_shared<const std::string>(*plan.password);
    return render::new_page_renderer(plan.file_bytes, std::move(options), &text::read_request_text);
}

std::vector<std::array<float, 4>> existing_text_boxes(render::PageRenderer& renderer,
                                                      std::uint64_t page) {
    render::RenderRequest request;
    request.page = page;
    request.want_text = true;
    const render::RenderResult result = render::run_render_request(renderer, request);
    std::vector<std::array<float, 4>> boxes;
    if (!result.page_text) return boxes;
    for (const render::TextRun& run : result.page_text->runs()) {
        // Runs of white space alone are left out. A page that has only such runs still counts as a
        // page without text when pages with text are to be skipped.
        if (!base::trim_white_space(run.text).empty()) boxes.push_back(run.bbox);
    }
    return boxes;
}

double ocr_render_scale(const inspect::SummaryPage& page, std::optional<double> native,
                        float resolution) {
    // NaN is handled first because clamp would pass it through: each of its comparisons with NaN
    // is false.
    const double dpi = std::isnan(resolution) ? 72.0 : std::clamp<double>(resolution, 72, 600);
    // A page without pictures is drawn at the chosen resolution whatever its
    // size; a scan's own resolution is bounded by it, both bounds scaled down
    // on a page larger than A4's long side.
    if (!native) return dpi / 72;
    const double longest = std::fmax(std::fmax(page.size[0], page.size[1]), 0.001);
    // At 300 dpi a page 842 points long has m = 1 and the range 1 to 4.17, so a scan at 2.78
    // pixels per point keeps its scale and one at 8.33 is held to 4.17. On a page of 1684 points m
    // is 0.5 and the range 0.5 to 2.08. As dpi is at least 72, the lower bound never exceeds the
    // upper one, which clamp requires.
    const double m = std::fmin(1.0, 842 / longest);
    return std::clamp(*native, m, dpi / 72 * m);
}

PlacedWords place_recognized_words(const inspect::SummaryPage& page, const ocr::OcrLines& lines,
                                   std::uint32_t picture_width,
                                   const std::vector<std::array<float, 4>>& existing_text) {
    // Pixels per point, taken from the width of the finished picture and not from the requested
    // scale, because a picture has whole pixels. With 1700 pixels for 612 points, a word at pixel
    // 278 lies about 100 points from the left.
    const double k = picture_width / std::fmax(page.size[0], 0.001);
    PlacedWords placed;
    for (const auto& line : lines) {
        for (const ocr::OcrWord& word : line) {
            const std::array<double, 4> box{word.x0 / k, word.y0 / k, word.x1 / k, word.y1 / k};
            const double area = (box[2] - box[0]) * (box[3] - box[1]);
            // The share below divides by the area. A word whose box has no finite, positive area
            // skips this test and is placed.
            if (area > 0 && std::isfinite(area)) {
                double covered = 0;
                for (const auto& text : existing_text) covered += ocr_box_overlap(box, text);
                // A word at least half covered by existing text is only counted, so that the same
                // text does not end up on the page twice. For a box of 40 by 10 points, a covered
                // part of 25 by 10 gives 0.625 and drops the word; 15 by 10 gives 0.375 and keeps
                // it.
                if (std::fmin(covered / area, 1.0) >= 0.5) {
                    ++placed.covered;
                    continue;
                }
            }
            // The corners where the word's baseline starts and ends and where
            // its first glyph's top is, as the text is turned on the shown page.
            const auto [l, t, r, b] = box;
            using Corners = std::array<std::array<double, 2>, 3>;
            // In order: start of the baseline, its end, and the top above the start. Vertical
            // values grow downwards here, so upright text runs along b. After one quarter turn the
            // baseline runs down the left edge and the glyph tops point to the right, which is a
            // clockwise turn.
            const Corners corners = word.quarter_turns == 1   ? Corners{{{l, t}, {l, b}, {r, t}}}
                                    : word.quarter_turns == 2 ? Corners{{{r, t}, {l, t}, {r, b}}}
                                    : word.quarter_turns == 3 ? Corners{{{r, b}, {r, t}, {l, b}}}
                                                              : Corners{{{l, b}, {r, b}, {l, t}}};
            // Each corner is converted by itself and the vectors are formed afterwards, so that
            // the page's own turn shows in their direction and its offset cancels out.
            const auto origin = page_point_to_user(page, corners[0][0], corners[0][1]);
            const auto end = page_point_to_user(page, corners[1][0], corners[1][1]);
            const auto top = page_point_to_user(page, corners[2][0], corners[2][1]);
            placed.words.push_back({word.text, origin[0], origin[1], end[0] - origin[0],
                                    end[1] - origin[1], top[0] - origin[0], top[1] - origin[1]});
        }
    }
    return placed;
}

PageOcrResult recognize_planned_page(const OcrPlan& plan, std::uint64_t page,
                                     render::PageRenderer& renderer, const ocr::OcrEngine& engine) {
    // The index must be checked before it is used on the plan. The failure carries an empty page
    // record, as there is none to give.
    if (page >= plan.pages.size()) return ocr_page_failure(page, {}, "the page does not exist");
    const inspect::SummaryPage& record = plan.pages[page];
    // Needed even when pages with text are not skipped, because place_recognized_words leaves out
    // the words that this text covers.
    const std::vector<std::array<float, 4>> existing = existing_text_boxes(renderer, page);
    if (plan.options.skip_pages_with_text && !existing.empty()) {
        return ocr_page_failure(page, record, "the page already contains text");
    }
    render::RenderRequest request;
    request.page = page;
    request.scale = static_cast<float>(
        ocr_render_scale(record, plan.native_resolution[page], plan.options.resolution));
    const render::RenderResult picture = render::run_render_request(renderer, request);
    if (picture.error) return ocr_page_failure(page, record, *picture.error);
    // A view of the picture's pixels as bytes, without a copy, so the picture must live until
    // recognition is done.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(picture.pixels.data()),
                                 picture.pixels.size() * sizeof(render::Rgba));
    const double k = picture.width / std::fmax(record.size[0], 0.001);
    // The recognizer gets the resolution that the picture really has: 2.78 pixels per point times
    // 72 is 200 dpi.
    const auto lines = ocr::recognize_text(engine, bytes, picture.width, picture.height,
                                           static_cast<float>(k * 72));
    if (!lines) return ocr_page_failure(page, record, ocr::ocr_error_text(lines.error()));
    PlacedWords placed = place_recognized_words(record, *lines, picture.width, existing);
    PageOcrResult result;
    result.words = std::move(placed.words);
    result.page = page;
    result.covered = placed.covered;
    result.planned = record;
    return result;
}

std::optional<PageOcrResult> recognize_document_page(const cos::Document& document,
                                                     const inspect::SummaryPage& page,
                                                     std::uint64_t index,
                                                     render::PageRenderer& renderer) {
    // Nothing is returned when recognition can't run at all. A page that fails during recognition
    // gives a result with an error instead.
    if (!ocr::ocr_models_available()) return std::nullopt;
    const auto ocr_engine = ocr::load_ocr_engine();
    if (!ocr_engine) return std::nullopt;
    OcrPlan plan;
    // The plan is made long enough for the page to keep its own number: index 3 gives four
    // entries, of which only the last is filled and read.
    plan.pages.resize(index + 1);
    plan.pages[index] = page;
    plan.native_resolution.resize(index + 1);
    plan.native_resolution[index] = native_page_resolution(document, index);
    plan.chosen = {index};
    return recognize_planned_page(plan, index, renderer, **ocr_engine);
}

std::expected<std::uint64_t, EngineError> apply_ocr_results(Engine& engine, DocumentId id,
                                                            std::vector<PageOcrResult>& results,
                                                            SignatureRecheck recheck) {
    const Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(EngineError::Kind::NoSuchDocument));
    // Refers to the session's own list, so it is used only before apply_to_document changes the
    // document.
    const std::vector<inspect::SummaryPage>& now = session->structure.inspected.pages;
    std::vector<bool> written(now.size(), false);
    std::vector<DocumentEdit> edits;
    std::uint64_t total = 0;
    for (PageOcrResult& result : results) {
        if (result.words.empty()) continue;
        const std::optional<std::uint64_t> where = page_as_planned(now, result);
        if (!where) {
            // Clearing the words leaves in the results only what is really written, so the caller
            // can count from them.
            result.words.clear();
            result.page_changed = true;
            result.error = "the page changed while its text was being recognized";
            continue;
        }
        result.page = *where;
        // Two results can belong to the same page, for example when it was requested twice. The
        // first is written and the others lose their words; otherwise the text would be there
        // twice.
        if (written[result.page]) {
            result.words.clear();
            continue;
        }
        written[result.page] = true;
        total += result.words.size();
        // The words are not moved out, because the caller still reads them from the results.
        edits.push_back(edits::RecognizeText{result.words, result.page});
    }
    // With nothing to write the document is left alone, and the total is 0.
    if (edits.empty()) return total;
    auto applied = apply_to_document(
        engine, id, edits::Batch{std::string(kRecognizeLabel), std::move(edits)}, recheck);
    if (!applied) return std::unexpected(applied.error());
    return total;
}

std::expected<std::vector<PageOcrResult>, std::string> start_recognition(
    Engine& engine, DocumentId id, const std::vector<std::uint64_t>& pages,
    const OcrOptions& options, const OcrProgress& progress) {
    const Session* session = find_session(engine, id);
    if (!session) return std::unexpected("no such document");
    // Tested before the models are loaded and any page is drawn, as the long work would be wasted
    // on a document that can't take the text.
    if (!session->document) {
        return std::unexpected(session->edit_error.value_or("the document can't be edited"));
    }
    std::optional<OcrPlan> plan = plan_ocr_pages(engine, id, pages, options);
    if (!plan) return std::unexpected("no such document");
    auto ocr_engine = ocr::load_ocr_engine();
    if (!ocr_engine) return std::unexpected(ocr_engine.error());
    render::PageRenderer renderer = new_plan_renderer(*plan);
    std::vector<PageOcrResult> results;
    for (const std::uint64_t page : plan->chosen) {
        if (base::cancel_requested()) return std::unexpected("cancelled");
        // A page that fails does not stop the others; its error stays in its result, and it counts
        // as finished for the progress.
        results.push_back(recognize_planned_page(*plan, page, renderer, **ocr_engine));
        if (progress) progress(results.size(), plan->chosen.size());
    }
    // Tested again so that a request to cancel during the last page still counts. Up to here
    // nothing has been written to the document.
    if (base::cancel_requested()) return std::unexpected("cancelled");
    if (auto applied = apply_ocr_results(engine, id, results); !applied) {
        return std::unexpected(engine_error_text(applied.error()));
    }
    return results;
}

}  // namespace ts::engine
