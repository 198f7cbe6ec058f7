/*
 * Finds the base direction of a row of UTF-8 text and cuts the row into level runs in the order
 * they are drawn. ICU works on UTF-16, so visual_runs converts the row, lets ICU resolve and
 * reorder the units, and maps each run back to byte offsets of the row. visual_order chains the
 * steps: paragraph_level feeds visual_runs, and the characters of each run are then appended from
 * left to right.
 */
#include "fonts/bidi_runs.hpp"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <memory>

#include "base/utf16.hpp"
#include "base/utf8.hpp"

namespace ts::fonts {

namespace {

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
                // A closing mark without an opener is ignored; without the test the unsigned depth
                // would wrap and hide every later strong character.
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
    const base::Utf16Text text = base::to_utf16_with_offsets(row);
    const auto length = static_cast<int32_t>(text.units.size());
    if (length == 0) return {};
    UErrorCode status = U_ZERO_ERROR;
    // The ICU object refers to the text and owns the levels array, so both text and bidi must
    // outlive the loop below. ICU calls do nothing once status holds a failure, so one check after
    // them is enough.
    std::unique_ptr<UBiDi, BidiDeleter> bidi(ubidi_openSized(length, 0, &status));
    ubidi_setPara(bidi.get(), text.units.data(), length, paragraph_level, nullptr, &status);
    // ICU resolves each paragraph of the row (split at every separator, so
    // embeddings end there) at the row's level; the row is one line, so the
    // resolved levels (L1 applied) are reordered as a whole here rather than
    // through ICU's per-paragraph line API.
    const UBiDiLevel* levels = ubidi_getLevels(bidi.get(), &status);
    std::vector<int32_t> visual_to_logical(text.units.size());
    // This call takes no status, so it must not run when levels could not be obtained.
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
        // A run grows while the logical index moves one step in its level's direction, up for even
        // and down for odd. For two Hebrew letters, a space and cd at paragraph level 1, the
        // visual order is 3 4 2 1 0 with levels 2 2 1 1 1. That gives units 3 to 4, then 2 down to
        // 0.
        while (v < length && visual_to_logical[v] == last + step &&
               levels[visual_to_logical[v]] == level) {
            last = visual_to_logical[v++];
        }
        const int32_t low = std::min(first, last);
        const int32_t high = std::max(first, last);
        // The end is the offset of the unit after the run, so byte_offsets needs an entry past the
        // last unit too.
        runs.push_back({text.byte_offsets[low], text.byte_offsets[high + 1], level});
    }
    return runs;
}

char32_t mirrored(char32_t c) {
    return static_cast<char32_t>(u_charMirror(static_cast<UChar32>(c)));
}

std::vector<char32_t> visual_order(std::string_view row) {
    // ASCII has no right-to-left character.
    if (std::ranges::all_of(row, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return base::code_points(row);
    std::vector<char32_t> out;
    for (const BidiRun& run : visual_runs(row, paragraph_level(row))) {
        // Decoding before reversing keeps the bytes of a multi-byte character together.
        std::vector<char32_t> chars = base::code_points(row.substr(run.begin, run.end - run.begin));
        if (run.level % 2 == 1) {
            std::reverse(chars.begin(), chars.end());
            for (char32_t& c : chars) c = mirrored(c);
        }
        out.insert(out.end(), chars.begin(), chars.end());
    }
    return out;
}

}  // namespace ts::fonts
