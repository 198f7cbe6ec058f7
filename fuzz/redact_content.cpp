// Arbitrary content bytes through the redaction interpreter with fixed
// resources and marks: rewritten once, then counted over what was written.
// Anything still found under a mark is reported like a crash.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cos/document.hpp"
#include "cos/parser.hpp"
#include "redact/content_interpreter.hpp"

namespace {

using namespace ts;

void check(bool condition) {
    if (!condition) std::abort();
}

cos::Dictionary fixed_resources() {
    static const std::string text =
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
        "/F2 << /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H "
        "/DescendantFonts [<< /Subtype /CIDFontType2 /BaseFont /X /DW 800 /W [1 [500 600]] >>] >> "
        "/F3 << /Type /Font /Subtype /Type1 /BaseFont /Custom /FirstChar 32 /LastChar 34 "
        "/Widths [0 1000 250] >> >> "
        "/Properties << /P1 << /ActualText (x) /MCID 1 >> >> >>";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    cos::Lexer lexer{std::span(bytes, text.size()), 0};
    auto object = cos::parse_object(lexer, 0);
    check(object.has_value() && object->as_dict() != nullptr);
    return *object->as_dict();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const cos::Dictionary resources = fixed_resources();
    static const std::vector<cos::Rect> marks{{100, 100, 300, 300}, {0, 700, 612, 720}};
    cos::Document document;
    // Two streams split in the middle, so state and comments cross a boundary.
    const std::size_t half = size / 2;
    const std::vector<cos::Bytes> streams{cos::Bytes(data, data + half),
                                          cos::Bytes(data + half, data + size)};
    redact::RedactionReport report;
    redact::RedactionContext rewrite = redact::new_redaction_context(marks, false, report);
    const redact::RedactedContent result =
        redact::redact_content_stream(document, rewrite, streams, resources, cos::Matrix{});
    check(result.new_streams.size() == streams.size());
    if (result.error || result.vertical_text) return 0;  // the callers refuse these

    std::vector<cos::Bytes> written;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        written.push_back(result.new_streams[i] ? *result.new_streams[i] : streams[i]);
    }
    redact::RedactionReport untouched;
    redact::RedactionContext count = redact::new_redaction_context(marks, true, untouched);
    const redact::RedactedContent counted =
        redact::redact_content_stream(document, count, written, resources, cos::Matrix{});
    check(counted.found_count == 0);
    check(untouched == redact::RedactionReport{});
    return 0;
}
