#pragma once
// What a page job leaves behind, made into the result its caller receives:
// the same for a page renderer and for the workers of a render pool.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "render/page_renderer.hpp"

namespace ts::render {

// The warnings of one job. The interpreter reports them from inside drawing,
// which may run on another thread than the job's caller.
class WarningList {
  public:
    // Keeps each image-decoding and left-out-annotation warning once; other
    // warnings are not reported.
    void record(mupdf::RendererWarning warning);
    std::vector<RenderWarning> take();

  private:
    std::mutex mutex_;
    std::vector<RenderWarning> warnings_;
};

// Whole milliseconds since `start`; 0 if the clock went backwards.
std::uint64_t whole_ms_since(std::chrono::steady_clock::time_point start);

// Pixels, size and page text from a success, the error from a failure; the
// elapsed time is measured up to this call.
RenderResult build_render_result(const RenderRequest& request, JobOutcome outcome,
                                 std::vector<RenderWarning> warnings,
                                 std::chrono::steady_clock::time_point start);

}  // namespace ts::render
