#pragma once
// Small pages and page texts for the document view's tests.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/page_text.hpp"
#include "ui/canvas/page_info.hpp"

namespace ts::ui::testing {

// An upright page of w × h points with its box at the origin.
inline PageInfo page_of(float w, float h, std::uint16_t rotation = 0) {
    PageInfo page;
    page.x1 = w;
    page.y1 = h;
    const bool sideways = rotation % 180 == 90;
    page.width = sideways ? h : w;
    page.height = sideways ? w : h;
    page.rotation = rotation;
    return page;
}

inline std::vector<PageInfo> pages_of(std::size_t n, float w = 600, float h = 800) {
    return std::vector<PageInfo>(n, page_of(w, h));
}

struct RunSpec {
    std::string text;
    std::uint32_t line = 0;
    bool space = false;
    std::array<float, 4> box{};
};

inline std::shared_ptr<const render::PageText> text_of(const std::vector<RunSpec>& specs) {
    std::vector<render::TextRun> runs;
    std::vector<std::uint32_t> lines;
    std::vector<bool> spaces;
    for (const RunSpec& s : specs) {
        render::TextRun run;
        run.text = s.text;
        run.bbox = s.box;
        runs.push_back(run);
        lines.push_back(s.line);
        spaces.push_back(s.space);
    }
    auto text =
        render::PageText::from_sequences(std::move(runs), std::move(lines), std::move(spaces));
    EXPECT_TRUE(text.has_value()) << text.error();
    return std::make_shared<const render::PageText>(text.value_or(render::PageText{}));
}

// One run per character of each word, 10 points wide, words on one line at
// the given top edge.
inline std::shared_ptr<const render::PageText> line_of_words(const std::vector<std::string>& words,
                                                             float top = 100) {
    std::vector<RunSpec> specs;
    float x = 10;
    for (const std::string& word : words) {
        bool first = true;
        for (char c : word) {
            specs.push_back(
                {std::string(1, c), 0, first && !specs.empty(), {x, top, x + 10, top + 12}});
            x += 10;
            first = false;
        }
        x += 5;
    }
    return text_of(specs);
}

}  // namespace ts::ui::testing
