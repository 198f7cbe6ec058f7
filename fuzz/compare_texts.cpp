// Word lists and page pictures as outside documents give them: the edit
// script of two key lists must consume exactly both lists and pair only
// equal keys; the changes of two word lists must account for every word;
// the picture difference must stay within the first picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "compare/raster_diff.hpp"
#include "compare/text_diff.hpp"

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
};

void check_script(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b,
                  unsigned depth) {
    std::vector<ts::compare::DiffOp> script;
    ts::compare::diff_tokens(a, b, script, depth);
    std::size_t i = 0, j = 0;
    for (ts::compare::DiffOp op : script) {
        if (op == ts::compare::DiffOp::Equal) {
            if (i >= a.size() || j >= b.size() || a[i] != b[j]) std::abort();
            ++i, ++j;
        } else if (op == ts::compare::DiffOp::Delete) {
            ++i;
        } else {
            ++j;
        }
    }
    if (i != a.size() || j != b.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const std::uint8_t mode = in.byte();
    if (mode % 2 == 0) {
        // Key lists from a small alphabet so that equal keys are common; long
        // inputs reach the anchoring of large middles.
        const std::size_t n = (std::size_t{in.byte()} << 5) % 5000;
        const std::size_t alphabet = in.byte() % 16 + 1;
        std::vector<std::uint64_t> a, b;
        for (std::size_t k = 0; k < n; ++k) a.push_back(in.byte() % alphabet);
        while (in.at < in.size) b.push_back(in.byte() % alphabet);
        check_script(a, b, mode / 2 % 11);
        // The same words through the change records: every word is in a
        // change or left equal, never both, never lost.
        std::vector<ts::compare::DiffToken> old_words, new_words;
        for (std::uint64_t k : a) old_words.push_back({std::string(1, char('a' + k)), k, {}});
        for (std::uint64_t k : b) new_words.push_back({std::string(1, char('a' + k)), k, {}});
        const ts::compare::TextDiff diff = ts::compare::diff_texts(old_words, new_words);
        if (diff.old_tokens != a.size() || diff.new_tokens != b.size()) std::abort();
        for (const auto& change : diff.changes)
            if (change.old_side.text.empty() && change.new_side.text.empty()) std::abort();
        return 0;
    }
    const std::uint32_t w1 = in.byte() % 40, h1 = in.byte() % 40;
    const std::uint32_t w2 = in.byte() % 40, h2 = in.byte() % 40;
    const std::uint8_t tolerance = in.byte();
    const std::size_t split = in.at + (size - in.at) / 2;
    const ts::compare::RasterView first{{data + in.at, split - in.at}, w1, h1};
    const ts::compare::RasterView second{{data + split, size - split}, w2, h2};
    for (const auto& region : ts::compare::diff_page_rasters(first, second, tolerance)) {
        if (region.x0 >= region.x1 || region.y0 >= region.y1 || region.x1 > w1 || region.y1 > h1)
            std::abort();
    }
    return 0;
}
