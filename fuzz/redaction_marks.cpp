// Arbitrary PDFs through the redaction marks: reading them, drawing their
// overlays within the budget, removing them and saving the result, without
// crashing, hanging or writing past the budget.
#include "redact/redaction_marks.hpp"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "redact/overlay.hpp"
#include "redact/remove_marks.hpp"

namespace {

using namespace ts;

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;

    std::vector<redact::RedactionMark> marks = redact::read_redaction_marks(*document);
    std::uint64_t budget = redact::kOverlayBudget;
    for (const redact::RedactionMark& mark : marks) {
        check(!mark.rects.empty());
        for (const cos::Rect& r : mark.rects) check(r.x0 <= r.x1 && r.y0 <= r.y1);
        std::uint64_t before = budget;
        auto overlay = redact::build_page_overlay({mark.page, {mark}}, budget);
        check(budget <= before);
        if (overlay) check(overlay->bytes.size() == before - budget);
    }
    auto removed = redact::remove_redaction_marks(*document, std::nullopt);
    if (removed) {
        check(*removed == marks.size());
        check(redact::read_redaction_marks(*document).empty());
    }
    (void)cos::save_document(*document, cos::SaveOptions{});
    return 0;
}
