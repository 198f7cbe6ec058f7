#include "engine/page_words.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace ts::engine {

namespace {

bool is_underscore_run(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c == '_'; });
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
        placed.push_back({std::move(word.text), shown_box_to_user(page, word.box[0], word.box[1],
                                                                  word.box[2], word.box[3])});
    }
    return placed;
}

}  // namespace ts::engine
