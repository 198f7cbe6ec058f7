#pragma once
// "Recognize text": a snapshot of the pages taken where the Engine is, the
// slow rendering and recognition from that snapshot alone (on any thread),
// then the placed words written back as one history step.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "engine/session_refresh.hpp"
#include "inspect/summary.hpp"
#include "ocr/ocr_engine.hpp"
#include "ocr/text_layer.hpp"
#include "render/page_renderer.hpp"

namespace ts::engine {

using ocr::PlacedWord;

struct OcrOptions {
    std::string language = "en";  // carried along; the one model reads every text
    float resolution = 300;       // dots per inch
    bool skip_pages_with_text = true;
};

// Everything one recognition run needs, owned: safe to move to a worker.
struct OcrPlan {
    std::vector<inspect::SummaryPage> pages;  // one per page of the document
    // Pixels per point of the sharpest picture on each chosen page.
    std::vector<std::optional<double>> native_resolution;
    std::vector<std::uint64_t> chosen;  // in the caller's order
    OcrOptions options;
    std::optional<std::string> password;
    cos::SharedBytes file_bytes;  // the document as the session shows it
};

struct PageOcrResult {
    std::vector<PlacedWord> words;
    std::optional<std::string> error;  // why the page has no words
    std::uint64_t page = 0;
    std::uint64_t covered = 0;  // words left out: the page's own text covers them
    // The page as planned; the words go to the page that still is it,
    // wherever it has moved.
    inspect::SummaryPage planned;
    bool page_changed = false;  // set when applied: gone, turned or cropped meanwhile
};

// None when no session has the id. Runs where the Engine is.
std::optional<OcrPlan> plan_ocr_pages(Engine& engine, DocumentId id,
                                      const std::vector<std::uint64_t>& pages,
                                      const OcrOptions& options);

// The renderer one run draws every page with.
render::PageRenderer new_plan_renderer(const OcrPlan& plan);

// The text boxes of a page (shown points, y downwards) against which new
// words are checked; none when the text can't be read.
std::vector<std::array<float, 4>> existing_text_boxes(render::PageRenderer& renderer,
                                                      std::uint64_t page);

struct PlacedWords {
    std::vector<PlacedWord> words;
    std::uint64_t covered = 0;
};

// Recognized words of a picture `picture_width` pixels wide, of the whole
// shown page, into user space; words lying at least half on existing text
// are only counted.
PlacedWords place_recognized_words(const inspect::SummaryPage& page, const ocr::OcrLines& lines,
                                   std::uint32_t picture_width,
                                   const std::vector<std::array<float, 4>>& existing_text);

// The pixels per point a page is rendered at for recognition.
double ocr_render_scale(const inspect::SummaryPage& page, std::optional<double> native,
                        float resolution);

// One page of the plan: rendered, recognized and placed. Any thread.
PageOcrResult recognize_planned_page(const OcrPlan& plan, std::uint64_t page,
                                     render::PageRenderer& renderer, const ocr::OcrEngine& engine);

// One page of `document`, drawn by `renderer`, recognized as one page of a
// plan with the default options; none when the models are missing or do
// not load. For jobs that already hold the document and a renderer.
std::optional<PageOcrResult> recognize_document_page(const cos::Document& document,
                                                     const inspect::SummaryPage& page,
                                                     std::uint64_t index,
                                                     render::PageRenderer& renderer);

// Every page's words as one history step "Recognize text". A page moved
// since it was planned gets its words where it is now; one deleted, turned
// or cropped meanwhile gets `page_changed`, an error and no words; a page
// listed twice is written once. The number of words written; the
// signatures are checked as `recheck` says.
std::expected<std::uint64_t, EngineError> apply_ocr_results(
    Engine& engine, DocumentId id, std::vector<PageOcrResult>& results,
    SignatureRecheck recheck = SignatureRecheck::InCall);

// Called after each page with the number of pages done and to do.
using OcrProgress = std::function<void(std::size_t done, std::size_t total)>;

// Plan, recognition and apply on the calling thread. A cancel request
// (base::CancelScope) stops it between pages and inside a page, with
// nothing applied.
std::expected<std::vector<PageOcrResult>, std::string> start_recognition(
    Engine& engine, DocumentId id, const std::vector<std::uint64_t>& pages,
    const OcrOptions& options, const OcrProgress& progress = {});

}  // namespace ts::engine
