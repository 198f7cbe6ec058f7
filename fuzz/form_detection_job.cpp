// Random bytes opened and the first pages' form fields detected as the
// Detect form fields job does: drawn shapes, underscore lines in the text
// and pictures of scans. Every candidate must be named, apart from the
// others and from the fields the document already has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/field_detection_job.hpp"
#include "engine/open_session.hpp"
#include "text/page_text_extraction.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    engine::Engine engine;
    const auto bytes = cos::share_bytes(cos::Bytes(data, data + size));
    const auto id =
        engine::open_session_guarded(engine, "fuzz.pdf", std::nullopt, bytes, std::nullopt);
    if (!id) return 0;
    const engine::Session* session = engine::find_session(engine, *id);
    if (!session || !session->document) return 0;
    render::PageRenderer renderer = render::new_page_renderer(
        session->render_source, session->render_options, &text::read_request_text);
    const std::vector<std::string> taken = engine::field_names_taken(*session->document);
    const auto& pages = session->structure.inspected.pages;
    for (std::uint64_t i = 0; i < pages.size() && i < 4; ++i) {
        std::set<std::string> names(taken.begin(), taken.end());
        for (const forms::FieldCandidate& candidate :
             engine::recognize_page_worker(*session->document, pages[i], i, renderer, taken)) {
            if (candidate.name.empty() || !names.insert(candidate.name).second) std::abort();
        }
    }
    return 0;
}
