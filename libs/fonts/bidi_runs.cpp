#include "fonts/bidi_runs.hpp"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <memory>

#include "base/utf8.hpp"

namespace ts::fonts {

namespace {

// The row in UTF-16 for ICU, with the byte offset of every code unit and the
// row's length as a final entry.
struct Utf16Row {
    std::vector<UChar> units;
    std::vector<std::size_t> byte_offsets;
};

Utf16Row to_utf16(std::string_view row) {
    Utf16Row out;
    out.units.reserve(row.size());
    out.byte_offsets.reserve(row.size() + 1);
    for (std::size_t pos = 0; pos < row.size();) {
        const std::size_t begin = pos;
        const char32_t c = base::next_code_point(row, pos);
        if (c >= 0x10000) {
            out.units.push_back(static_cast<UChar>(0xD800 + ((c - 0x10000) >> 10)));
            out.units.push_back(static_cast<UChar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            out.byte_offsets.insert(out.byte_offsets.end(), 2, begin);
        } else {
            out.units.push_back(static_cast<UChar>(c));
            out.byte_offsets.push_back(begin);
        }
    }
    out.byte_offsets.push_back(row.size());
    return out;
}

struct BidiDeleter {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

}  // namespace

std::uint8_t paragraph_level(std::string_view row) {
    std::size_t isolate_depth = 0;
    for (std::size_t pos = 0; pos < row.size();) {
        switch (u_charDirection(static_cast<UChar32>(base::next_code_point(row, pos)))) {
            case U_LEFT_TO_RIGHT_ISOLATE:
            case U_RIGHT_TO_LEFT_ISOLATE:
            case U_FIRST_STRONG_ISOLATE:
                ++isolate_depth;
                break;
            case U_POP_DIRECTIONAL_ISOLATE:
                if (isolate_depth > 0) --isolate_depth;
                break;
            case U_LEFT_TO_RIGHT:
                if (isolate_depth == 0) return 0;
                break;
            case U_RIGHT_TO_LEFT:
            case U_RIGHT_TO_LEFT_ARABIC:
                if (isolate_depth == 0) return 1;
                break;
            case U_BLOCK_SEPARATOR:
                return 0;
            default:
                break;
        }
    }
    return 0;
}

std::vector<BidiRun> visual_runs(std::string_view row, std::uint8_t paragraph_level) {
    const Utf16Row text = to_utf16(row);
    const auto length = static_cast<int32_t>(text.units.size());
    if (length == 0) return {};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiDeleter> bidi(ubidi_openSized(length, 0, &status));
    ubidi_setPara(bidi.get(), text.units.data(), length, paragraph_level, nullptr, &status);
    // ICU resolves each paragraph of the row (split at every separator, so
    // embeddings end there) at the row's level; the row is one line, so the
    // resolved levels (L1 applied) are reordered as a whole here rather than
    // through ICU's per-paragraph line API.
    const UBiDiLevel* levels = ubidi_getLevels(bidi.get(), &status);
    std::vector<int32_t> visual_to_logical(text.units.size());
    if (U_SUCCESS(status)) ubidi_reorderVisual(levels, length, visual_to_logical.data());
    if (U_FAILURE(status)) {
        // Only allocation can fail here; the row then stays one run.
        return {{0, row.size(), paragraph_level}};
    }

    std::vector<BidiRun> runs;
    for (int32_t v = 0; v < length;) {
        const int32_t first = visual_to_logical[v];
        const UBiDiLevel level = levels[first];
        const int32_t step = (level & 1) ? -1 : 1;
        int32_t last = first;
        ++v;
        while (v < length && visual_to_logical[v] == last + step &&
               levels[visual_to_logical[v]] == level) {
            last = visual_to_logical[v++];
        }
        const int32_t low = std::min(first, last);
        const int32_t high = std::max(first, last);
        runs.push_back({text.byte_offsets[low], text.byte_offsets[high + 1], level});
    }
    return runs;
}

}  // namespace ts::fonts
