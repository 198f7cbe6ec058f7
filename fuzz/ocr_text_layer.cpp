// Arbitrary placed words (any text, any numbers, NaN and huge values
// included) as an invisible text layer: it parses without damage, with one
// word drawn per written Tm, and BT/ET and q/Q balanced.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/content_parser.hpp"
#include "ocr/text_layer.hpp"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<ts::ocr::PlacedWord> words;
    // Each word: six doubles, one length byte, then that many text bytes.
    while (size >= 6 * sizeof(double) + 1) {
        double v[6];
        std::memcpy(v, data, sizeof v);
        data += sizeof v;
        const std::size_t length = std::min<std::size_t>(*data++, size - sizeof v - 1);
        size -= sizeof v + 1;
        words.push_back({std::string(reinterpret_cast<const char*>(data), length), v[0], v[1],
                         v[2], v[3], v[4], v[5]});
        data += length;
        size -= length;
    }
    const ts::cos::Bytes layer = ts::ocr::ocr_text_layer(words);
    const std::size_t ends[] = {layer.size()};
    const ts::content::ParsedContent parsed = ts::content::parse_content(layer, ends);
    check(parsed.skipped == 0);
    int text = 0, saved = 0, marked = 0;
    std::size_t shown = 0;
    for (const ts::content::Operation& op : parsed.operations) {
        if (op.op == "BT") ++text;
        if (op.op == "ET") --text;
        if (op.op == "q") ++saved;
        if (op.op == "Q") --saved;
        if (op.op == "BMC") ++marked;
        if (op.op == "EMC") --marked;
        if (op.op == "Tj") {
            check(op.operands.size() == 1);
            ++shown;
        }
        if (op.op == "Tm") check(op.operands.size() == 6);
        check(text >= 0 && text <= 1 && saved >= 0 && marked >= 0);
    }
    check(text == 0 && saved == 0 && marked == 0);
    check(shown <= words.size());
    return 0;
}
