/*
 * Gathers what a render job leaves behind into one RenderResult. Warnings are recorded in a
 * mutex-guarded list, translated from the renderer's enum and kept once each, then taken out in
 * one go. The result builder joins them with the job's outcome and the time since its start.
 */
#include "render/job_result.hpp"

#include <algorithm>
#include <utility>
#include <variant>

namespace ts::render {

void WarningList::record(mupdf::RendererWarning warning) {
    RenderWarning kept;
    switch (warning) {
        case mupdf::RendererWarning::ImageNotDecoded:
            kept = RenderWarning::ImageNotDecoded;
            break;
        case mupdf::RendererWarning::AnnotationNotDrawn:
            kept = RenderWarning::AnnotationNotDrawn;
            break;
        case mupdf::RendererWarning::ContentNotDrawn:
            kept = RenderWarning::ContentNotDrawn;
            break;
        default:
            // A warning with no counterpart is dropped before the lock is taken.
            return;
    }
    std::lock_guard lock(mutex_);
    if (std::find(warnings_.begin(), warnings_.end(), kept) == warnings_.end())
        warnings_.push_back(kept);
}

std::vector<RenderWarning> WarningList::take() {
    std::lock_guard lock(mutex_);
    // The exchange leaves an empty list, so a warning is handed out once and may be recorded
    // afresh afterwards.
    return std::exchange(warnings_, {});
}

std::uint64_t whole_ms_since(std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // A start later than now gives 0; cast to unsigned, a negative count would become a huge one.
    // Otherwise part milliseconds are cut off: 1999 microseconds give 1.
    if (elapsed.count() < 0) return 0;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

RenderResult build_render_result(const RenderRequest& request, JobOutcome outcome,
                                 std::vector<RenderWarning> warnings,
                                 std::chrono::steady_clock::time_point start) {
    RenderResult result;
    result.request = request;
    result.warnings = std::move(warnings);
    // On failure only the error is filled in, and the pixels, size and text keep their defaults;
    // the warnings are kept either way.
    if (auto* failure = std::get_if<JobFailure>(&outcome)) {
        result.error = std::move(failure->error);
    } else {
        auto& success = std::get<JobSuccess>(outcome);
        result.pixels = std::move(success.pixels);
        result.width = success.width;
        result.height = success.height;
        result.page_text = std::move(success.page_text);
    }
    result.elapsed_ms = whole_ms_since(start);
    return result;
}

}  // namespace ts::render
