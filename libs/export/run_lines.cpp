// What the layout reads off single runs: whether two share a line, and how
// many words one holds.
#include <algorithm>

#include "export/layout_model.hpp"

namespace ts::export_ {

bool share_line(const ExportRun& a, const ExportRun& b) {
    const double overlap = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return overlap > std::min(a.y1 - a.y0, b.y1 - b.y0) / 2;
}

std::size_t word_count(std::string_view text) {
    std::size_t words = 0;
    bool in_word = false;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!space && !in_word) ++words;
        in_word = !space;
    }
    return words;
}

}  // namespace ts::export_
