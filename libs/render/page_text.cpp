#include "render/page_text.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::render {

bool is_blank_text(const std::string& text) {
    // Nearly every run is one ASCII character, blank only as a space or a
    // tab, line feed, vertical tab, form feed or carriage return.
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80)
        return text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r');
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!base::is_white_space(base::next_code_point(text, pos))) return false;
    }
    return true;
}

std::expected<PageText, std::string> PageText::from_sequences(std::vector<TextRun> runs,
                                                              std::vector<std::uint32_t> line_ids,
                                                              std::vector<bool> space_before) {
    if (line_ids.size() != runs.size() || space_before.size() != runs.size()) {
        return std::unexpected(fmt::format(
            "page text sequences differ in length ({} runs, {} line ids, {} space flags)",
            runs.size(), line_ids.size(), space_before.size()));
    }
    // The first place where line ids decrease, found in a pass of its own
    // that compiles to a few instructions a run; the flags are checked up
    // to there, so that the first fault in run order is the one reported.
    std::size_t decrease = runs.size();
    for (std::size_t i = 1; i < runs.size(); ++i) {
        if (line_ids[i] < line_ids[i - 1]) {
            decrease = i;
            break;
        }
    }
    // The flags are read through one iterator, which steps from bit to bit
    // where an index would find each flag's word afresh.
    auto space = space_before.cbegin();
    for (std::size_t i = 0; i < decrease; ++i, ++space) {
        if (!*space) continue;
        if (i == 0 || line_ids[i] != line_ids[i - 1])
            return std::unexpected(fmt::format("page text has a space before line start {}", i));
        if (is_blank_text(runs[i].text) || is_blank_text(runs[i - 1].text))
            return std::unexpected(
                fmt::format("page text has a space next to a blank run at run {}", i));
    }
    if (decrease < runs.size())
        return std::unexpected(fmt::format("page text line ids decrease at run {}", decrease));
    PageText page;
    page.runs_ = std::move(runs);
    page.line_ids_ = std::move(line_ids);
    page.space_before_ = std::move(space_before);
    return page;
}

}  // namespace ts::render
