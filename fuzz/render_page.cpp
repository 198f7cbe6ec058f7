// Random bytes as a PDF: open them for rendering and draw a part of the
// first page, once straight on the document and once recorded first on the
// same bytes opened beside it (as a busy render pool worker does). The
// request stays small so that each run is quick.
#include <cstdint>
#include <memory>
#include <vector>

#include "render/page_renderer.hpp"

namespace {

using namespace ts::render;

// Hands a job the document opened beside the one it asks for.
class BesideAccess final : public DocumentAccess {
  public:
    explicit BesideAccess(RenderDocument* beside) : beside_(beside) {}
    RenderDocument* acquire(RenderDocument&) override { return beside_; }
    void release() override {}
    bool others_may_wait() const override { return true; }

  private:
    RenderDocument* beside_;
};

// A raster, or an error with nothing else.
bool well_formed(const RenderResult& result) {
    return result.error ? result.pixels.empty() && result.width == 0
                        : result.pixels.size() == std::size_t{result.width} * result.height;
}

bool well_formed(const JobOutcome& outcome) {
    const auto* success = std::get_if<JobSuccess>(&outcome);
    return !success || success->pixels.size() == std::size_t{success->width} * success->height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    PageRenderer renderer = new_page_renderer(bytes, {});
    const RenderRequest request{0, 0, PageRegion{0, 0, 160, 160}, 0.5f, false, false};
    if (!well_formed(run_render_request(renderer, request))) __builtin_trap();

    RenderDocument* document = renderer.document();
    if (!document) return 0;
    std::unique_ptr<RenderDocument> beside = open_render_document_beside(*document, nullptr);
    if (!beside) return 0;
    BesideAccess access(beside.get());
    InterpreterSettings settings = renderer.interpreter_settings();
    settings.access = &access;
    JobOutcome outcome;
    {
        RenderCache cache(*document);
        outcome = render_page_job(*document, document->page_count(), cache, settings, std::nullopt,
                                  request);
    }
    if (!well_formed(outcome)) __builtin_trap();
    return 0;
}
