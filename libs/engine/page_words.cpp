#include "engine/page_words.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace ts::engine {

namespace {

bool is_underscore_run(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c == '_'; });
}

// Compatibility forms as their plain letters (a ligature as the letters it
// joins, a full-width letter as the letter): two versions that draw the
// same word compare equal whichever forms their fonts use.
std::string compatibility_normalised(std::string text) {
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status)) return text;
    const icu::UnicodeString normal = nfkc->normalize(icu::UnicodeString::fromUTF8(text), status);
    if (U_FAILURE(status)) return text;
    std::string out;
    normal.toUTF8String(out);
    return out;
}

struct ShownWord {
    std::string text;
    std::array<double, 4> box{};
    std::uint32_t line = 0;
    bool underscores = false;
};

}  // namespace

std::vector<PageWord> page_text_lines(const render::PageText& text,
                                      const inspect::SummaryPage& page) {
    std::vector<ShownWord> words;
    const auto& runs = text.runs();
    // A blank run is the space the page draws between two words: it ends
    // the word before it as a space-before flag would.
    bool after_blank = false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const render::TextRun& run = runs[i];
        if (render::is_blank_text(run.text)) {
            after_blank = true;
            continue;
        }
        const bool space =
            after_blank || (i < text.space_before().size() && text.space_before()[i]);
        after_blank = false;
        const std::uint32_t line = i < text.line_ids().size() ? text.line_ids()[i] : 0;
        const bool underscores = is_underscore_run(run.text);
        const std::array<double, 4> box = {run.bbox[0], run.bbox[1], run.bbox[2], run.bbox[3]};
        if (!words.empty() && words.back().line == line && !space &&
            words.back().underscores == underscores) {
            ShownWord& word = words.back();
            word.text += run.text;
            word.box = {std::fmin(word.box[0], box[0]), std::fmin(word.box[1], box[1]),
                        std::fmax(word.box[2], box[2]), std::fmax(word.box[3], box[3])};
            continue;
        }
        words.push_back({run.text, box, line, underscores});
    }
    std::vector<PageWord> placed;
    placed.reserve(words.size());
    for (ShownWord& word : words) {
        placed.push_back(
            {compatibility_normalised(std::move(word.text)),
             shown_box_to_user(page, word.box[0], word.box[1], word.box[2], word.box[3])});
    }
    return placed;
}

}  // namespace ts::engine
