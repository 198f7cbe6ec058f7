#pragma once
// The words of a page's text, in run order, with their boxes in user space.
#include <string>
#include <vector>

#include "engine/shown_page_space.hpp"
#include "inspect/summary.hpp"
#include "render/page_text.hpp"

namespace ts::engine {

struct PageWord {
    std::string text;
    UserBox box{};  // x0, y0, x1, y1
};

// Runs of one line with no space between them make one word, except that
// a run of underscores and one of other text stay apart (a label and the
// fill-in line after it); a blank run ends a word and is skipped. Each
// word is in Unicode compatibility form (NFKC): a ligature is its letters.
std::vector<PageWord> page_text_lines(const render::PageText& text,
                                      const inspect::SummaryPage& page);

}  // namespace ts::engine
