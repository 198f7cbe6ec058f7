/*
 * Answers render requests against one open document. run_render_request counts the request, gives
 * it its own copy of the settings and sends it through render_page_job to text_job or raster_job;
 * both take a DocumentTurn before they use the document and answer with a JobOutcome. A failure
 * marked as crashed makes run_render_request discard the document and open it again from the kept
 * bytes, while other failures leave it in place. Either way the outcome becomes a RenderResult
 * together with the warnings gathered on the way.
 */
#include "render/page_renderer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "render/job_result.hpp"
#include "render/page_geometry.hpp"

namespace ts::render {

namespace {

// Hands the interpreter's warnings to the settings' callback; nothing may
// unwind through MuPDF's C frames.
void forward_warning(void* user, mupdf::RendererWarning warning) {
    try {
        const auto& callback =
            *static_cast<const std::function<void(mupdf::RendererWarning)>*>(user);
        if (callback) callback(warning);
    } catch (...) {
    }
}

// What a job answers when the document's access gave up; the access's owner
// knows why and answers for it.
JobFailure no_access() { return JobFailure{"the document was not available", false}; }

// Plain function with a void pointer, so that it can be stored as a callback in DrawSettings; the
// pointer must be a live DocumentTurn.
void release_turn(void* turn) { static_cast<DocumentTurn*>(turn)->release(); }

JobOutcome text_job(RenderDocument& pages, const InterpreterSettings& settings,
                    const RenderRequest& request) {
    // The turn is taken before the reader is checked, so an unavailable document is reported
    // first. The reader receives the turn as well.
    DocumentTurn turn(settings, pages);
    if (!turn.held()) return no_access();
    if (!settings.read_text) return JobFailure{"text extraction is not available", false};
    return settings.read_text(pages, settings, request, turn);
}

// Failures come in two kinds. Those built by crashed carry the flag that makes run_render_request
// reopen the document; a missing page, a bad page box, an unavailable document and an abandoned
// drawing do not.
JobOutcome raster_job(RenderDocument& pages, std::uint64_t page_count,
                      const InterpreterSettings& settings,
                      const std::optional<ReadingParams>& reading, const RenderRequest& request) {
    // Messages count pages from one, so index 0 reads as page 1.
    const std::uint64_t n = request.page + 1;
    if (request.page >= page_count)
        return JobFailure{fmt::format("page {} does not exist", n), false};
    const auto crashed = [n](const std::string& message) {
        return JobFailure{fmt::format("renderer crashed on page {}: {}", n, message), true};
    };
    try {
        DocumentTurn turn(settings, pages);
        if (!turn.held()) return no_access();
        mupdf::Engine* engine = turn.document().engine();
        mupdf::DrawSettings draw;
        draw.page_index = static_cast<int>(request.page);
        mupdf::ErrorText error;
        if (!mupdf::read_page_entry(engine, draw.page_index, &draw.entry, &error))
            return crashed(error.text);
        auto frame = page_frame(draw.entry, request.page);
        if (!frame) return JobFailure{std::move(frame.error()), false};
        draw.frame = *frame;
        draw.geometry = raster_geometry(draw.frame, request);
        if (reading) {
            draw.background = reading->background;
            // Points into the caller's optional, which outlives the drawing; nothing is copied.
            draw.reading = &*reading;
        }
        if (settings.layers) {
            // Borrowed from the shared list, which settings keeps alive until draw_page has
            // returned.
            draw.layers = settings.layers->data();
            draw.layer_count = settings.layers->size();
        }
        draw.draw_annotations = settings.draw_annotations;
        draw.hide_comments = settings.hide_comments;
        draw.silent = silent_positions(settings, turn.document(), request.page);
        draw.mupdf_reads_content = settings.mupdf_reads_content;
        // The const_cast only fits the pointer into a void pointer; forward_warning turns it back
        // into a const function. settings must therefore outlive the drawing.
        draw.warnings = {forward_warning,
                         const_cast<void*>(static_cast<const void*>(&settings.on_warning))};

        draw.abandon = settings.abandon.get();
        // Lets the turn be given up through the callback before this function ends, when others
        // may be waiting for the document. The turn is a local declared above, so it is still
        // alive throughout draw_page.
        if (turn.others_may_wait()) draw.recorded = {release_turn, &turn};

        const Rgb& bg = draw.background;
        // The raster starts out filled with the opaque background. Widening the width first makes
        // the multiplication run in size_t.
        RasterPixels pixels = filled_raster(std::size_t{draw.geometry.width} * draw.geometry.height,
                                            Rgba{bg.r, bg.g, bg.b, 255}, settings.raster_memory);
        switch (mupdf::draw_page(engine, &draw, pixels.data(), &error)) {
            case mupdf::DrawStatus::Failed:
                return crashed(error.text);
            case mupdf::DrawStatus::Abandoned:
                return JobFailure{fmt::format("drawing page {} was abandoned", n), false};
            case mupdf::DrawStatus::Drawn:
                break;
        }
        return JobSuccess{std::move(pixels), draw.geometry.width, draw.geometry.height, nullptr};
    } catch (...) {
        // Whatever is thrown above, a failed allocation included, counts as a crash and so leads
        // to a reopened document. Unwinding has already destroyed the turn here.
        return crashed(panic_message(std::current_exception()));
    }
}

}  // namespace

std::span<const std::uint32_t> silent_positions(const InterpreterSettings& settings,
                                                const RenderDocument& document,
                                                std::uint64_t page) {
    const SilentAnnotations* silent = settings.silent_annotations.get();
    // Positions apply only to the bytes they were made for, so a list for another document yields
    // an empty span, as do a missing list and a page past its end.
    if (!silent || silent->bytes != document.bytes() || page >= silent->positions.size()) return {};
    return silent->positions[page];
}

InterpreterSettings make_interpreter_settings(const RenderOptions& options,
                                              PageTextReader read_text) {
    auto layers =
        options.layers ? std::vector<LayerState>(*options.layers) : std::vector<LayerState>{};
    // Orders by object number, then generation: 12/0, 3/1, 3/0 becomes 3/0, 3/1, 12/0. Being
    // stable, the sort keeps entries with equal keys in the order the options gave them.
    std::stable_sort(layers.begin(), layers.end(), [](const LayerState& a, const LayerState& b) {
        return a.object_number != b.object_number ? a.object_number < b.object_number
                                                  : a.generation < b.generation;
    });
    InterpreterSettings settings;
    // Set even when the options name no layers, in which case the list is empty. Copies of the
    // settings share this one list.
    settings.layers = std::make_shared<const std::vector<LayerState>>(std::move(layers));
    settings.hide_comments = options.hide_comments;
    settings.silent_annotations = options.silent_annotations;
    settings.read_text = read_text;
    return settings;
}

JobOutcome render_page_job(RenderDocument& pages, std::uint64_t page_count, RenderCache&,
                           const InterpreterSettings& settings,
                           const std::optional<ReadingParams>& reading,
                           const RenderRequest& request) {
    if (request.want_text) return text_job(pages, settings, request);
    return raster_job(pages, page_count, settings, reading, request);
}

void PageRenderer::count_text_request() {
    auto& count = statistics_.text_requests;
    // Stops at the largest value instead of wrapping round to 0.
    if (count < std::numeric_limits<std::uint64_t>::max()) ++count;
}

PageRenderer new_page_renderer(DocumentBytes bytes, RenderOptions options,
                               PageTextReader read_text) {
    PageRenderer renderer;
    // bytes and options are both read here and moved into the renderer only at the end, so the
    // moves must stay last. If opening fails the renderer is still returned, and
    // run_render_request answers each request with a failure.
    renderer.document_ = open_render_document(bytes, options.password.get());
    renderer.settings_ = make_interpreter_settings(options, read_text);
    renderer.settings_.raster_memory = std::make_shared<RasterMemory>();
    renderer.options_ = std::move(options);
    renderer.bytes_ = std::move(bytes);
    return renderer;
}

RenderResult run_render_request(PageRenderer& renderer, const RenderRequest& request) {
    const auto start = std::chrono::steady_clock::now();
    // Returns before the statistics, so requests to an unopened document are not counted.
    if (!renderer.document_)
        return build_render_result(request, JobFailure{"the document could not be parsed", false},
                                   {}, start);

    auto& stats = renderer.statistics_;
    ++stats.all_requests;
    // Region requests are counted on top of the text or raster count: a raster request for a
    // region raises three counters.
    if (std::holds_alternative<PageRegion>(request.target)) ++stats.region_requests;
    ++(request.want_text ? stats.text_requests : stats.raster_requests);

    WarningList warnings;
    // A copy for each request, because on_warning captures the local warnings by reference and
    // must not outlive this call in the renderer's own settings.
    InterpreterSettings settings = renderer.settings_;
    settings.third_switch = request.renderer_flag;
    settings.on_warning = [&warnings](mupdf::RendererWarning w) { warnings.record(w); };
    const std::optional<ReadingParams> reading =
        request.plain_colours() ? std::nullopt : renderer.options_.reading_params;

    JobOutcome outcome;
    {
        // The cache is built on the document, so this block ends its life before the document may
        // be reset below.
        RenderCache cache(*renderer.document_);
        outcome = render_page_job(*renderer.document_, renderer.document_->page_count(), cache,
                                  settings, reading, request);
    }
    if (const auto* failure = std::get_if<JobFailure>(&outcome); failure && failure->crashed) {
        // The old document is released before the new one is opened. If reopening fails, document_
        // stays empty and later requests get the parse failure; the attempt is counted either way.
        renderer.document_.reset();
        renderer.document_ =
            open_render_document(renderer.bytes_, renderer.options_.password.get());
        ++renderer.parse_count_;
    }
    return build_render_result(request, std::move(outcome), warnings.take(), start);
}

std::string panic_message(std::exception_ptr panic) {
    if (!panic) return "unknown panic";
    try {
        // Rethrowing is the way to learn the type behind an exception_ptr. Exceptions, strings and
        // C strings give their text; anything else, such as a thrown int, ends as unknown panic.
        std::rethrow_exception(panic);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s ? s : "unknown panic";
    } catch (...) {
    }
    return "unknown panic";
}

}  // namespace ts::render
