#pragma once
// The per-thread state that turns one render request into one result, and the
// page job it runs.
#include <atomic>
#include <cstdint>
#include <exception>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "render/mupdf_engine.hpp"
#include "render/page_text.hpp"
#include "render/reading_mode.hpp"
#include "render/render_document.hpp"
#include "render/render_request.hpp"

namespace ts::render {

// How a job gets a parsed document to itself while it interprets a page;
// rasterising a recorded page needs no access. A render pool implements it
// with the lock of the document its workers share, or with a document of
// the same bytes opened beside it.
class DocumentAccess {
  public:
    // The document to interpret on: `requested`, or one opened from the same
    // bytes. Null when the job must give up instead (the implementer knows
    // why).
    virtual RenderDocument* acquire(RenderDocument& requested) = 0;
    virtual void release() = 0;
    // Whether, while acquired, another thread may be kept waiting for the
    // document: a page is then recorded and the document released before
    // the rasterising, instead of being drawn straight into its pixels.
    virtual bool others_may_wait() const = 0;

  protected:
    ~DocumentAccess() = default;
};

struct InterpreterSettings;
class DocumentTurn;

struct JobSuccess {
    RasterPixels pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::shared_ptr<const PageText> page_text;
};

struct JobFailure {
    std::string error;
    bool crashed = false;  // the document must be parsed again
};

using JobOutcome = std::variant<JobSuccess, JobFailure>;

// Answers a text request while the caller holds a document through `turn`
// (turn.document(), of the same bytes as `document`); it may release the
// turn once the page is captured. Text extraction sits in
// a library above this one and hands itself in here. Must not throw: a crash
// comes back as a failure with `crashed` set.
using PageTextReader = JobOutcome (*)(RenderDocument& document, const InterpreterSettings& settings,
                                      const RenderRequest& request, DocumentTurn& turn);

// What the interpreter is told for every page of one document.
struct InterpreterSettings {
    // Sorted by object number, then generation.
    std::shared_ptr<const std::vector<LayerState>> layers;
    bool draw_annotations = true;
    bool hide_comments = false;  // draw only Widget and Link annotations
    std::shared_ptr<const SilentAnnotations> silent_annotations;
    // The request's renderer_flag. MuPDF draws the same either way.
    bool third_switch = false;
    // MuPDF's interpreter reads page content even where our reader could:
    // for comparing the two.
    bool mupdf_reads_content = false;
    std::function<void(mupdf::RendererWarning)> on_warning;
    // Null: the caller has the document to itself.
    DocumentAccess* access = nullptr;
    // Set from another thread when the job is no longer wanted; drawing
    // stops soon after.
    std::shared_ptr<const std::atomic<bool>> abandon;
    // Null: text requests fail with "text extraction is not available".
    PageTextReader read_text = nullptr;
    // The drawing thread's kept raster buffers; null: rasters come from the heap.
    std::shared_ptr<RasterMemory> raster_memory;
};

// Holds the settings' document access from construction until release() or
// destruction.
class DocumentTurn {
  public:
    DocumentTurn(const InterpreterSettings& settings, RenderDocument& requested)
        : access_(settings.access),
          document_(access_ ? access_->acquire(requested) : &requested),
          held_(document_ != nullptr) {}
    ~DocumentTurn() { release(); }
    DocumentTurn(const DocumentTurn&) = delete;
    DocumentTurn& operator=(const DocumentTurn&) = delete;

    bool held() const { return held_; }
    bool others_may_wait() const { return access_ && held_ && access_->others_may_wait(); }
    // The document to interpret on while held.
    RenderDocument& document() const { return *document_; }
    void release() {
        if (access_ && held_) access_->release();
        held_ = false;
    }

  private:
    DocumentAccess* access_;
    RenderDocument* document_;
    bool held_;
};

// The page's positions of the settings' silent annotations, when `document`
// holds the bytes they were listed for; none otherwise.
std::span<const std::uint32_t> silent_positions(const InterpreterSettings& settings,
                                                const RenderDocument& document, std::uint64_t page);

InterpreterSettings make_interpreter_settings(const RenderOptions& options,
                                              PageTextReader read_text = nullptr);

// One request against a parsed document: its text, or its pixels.
JobOutcome render_page_job(RenderDocument& pages, std::uint64_t page_count, RenderCache& cache,
                           const InterpreterSettings& settings,
                           const std::optional<ReadingParams>& reading,
                           const RenderRequest& request);

struct RenderStatistics {
    std::uint64_t raster_requests = 0;
    std::uint64_t all_requests = 0;
    std::uint64_t region_requests = 0;
    std::uint64_t text_requests = 0;
    friend bool operator==(const RenderStatistics&, const RenderStatistics&) = default;
};

// Used by one thread at a time.
class PageRenderer {
  public:
    bool has_document() const { return document_ != nullptr; }
    const RenderOptions& options() const { return options_; }
    std::uint64_t parse_count() const { return parse_count_; }
    const RenderStatistics& statistics() const { return statistics_; }

    // For text extraction outside a render request (the word count): the
    // parsed document (null when the bytes could not be parsed), the
    // settings it is read with, and the count of one more text request.
    RenderDocument* document() { return document_.get(); }
    const InterpreterSettings& interpreter_settings() const { return settings_; }
    void count_text_request();

  private:
    friend PageRenderer new_page_renderer(DocumentBytes bytes, RenderOptions options,
                                          PageTextReader read_text);
    friend RenderResult run_render_request(PageRenderer& renderer, const RenderRequest& request);

    std::unique_ptr<RenderDocument> document_;
    RenderOptions options_;
    InterpreterSettings settings_;
    DocumentBytes bytes_;
    std::uint64_t parse_count_ = 1;
    RenderStatistics statistics_;
};

// Never fails: bytes that cannot be parsed leave the renderer without a
// document, and every request then answers "the document could not be parsed".
// Text requests go to `read_text` (text::read_request_text answers them).
PageRenderer new_page_renderer(DocumentBytes bytes, RenderOptions options,
                               PageTextReader read_text = nullptr);

RenderResult run_render_request(PageRenderer& renderer, const RenderRequest& request);

// The text of a caught crash: the exception's message, else "unknown panic".
std::string panic_message(std::exception_ptr panic);

}  // namespace ts::render
