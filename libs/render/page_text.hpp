#pragma once
// The extracted text of one page in reading order: one run per glyph, with the
// line of each run and whether a space separates it from the run before.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <utility>
#include <vector>

namespace ts::render {

struct TextPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const TextPoint&, const TextPoint&) = default;
};

// Geometry is in page space: points times UserUnit, origin at the top-left
// corner of the visible box after rotation, y downward.
struct TextRun {
    std::string text;                 // UTF-8; usually one character, maybe several or none
    std::array<float, 4> bbox{};      // x0, y0, x1, y1
    std::array<TextPoint, 4> quad{};  // corner 1 follows corner 0 along the writing direction
    TextPoint direction32{1, 0};      // unit writing direction
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The page's text as case-insensitive search reads it: white space collapsed
// to one space, a space where the page separates two runs, letters case
// folded; `run_starts[r]` is where run r's characters begin (a separator
// before a run is its own). Built once, where the text is extracted, so a
// search reads a few bytes a character instead of every run.
struct SearchText {
    std::u32string folded;
    std::vector<std::uint32_t> run_starts;
};

// Immutable once shared; shared between results, caches and tools.
class PageText {
  public:
    PageText() = default;  // a page without text

    // Checks the invariants every query relies on: three sequences of one
    // length; the runs of a line consecutive with increasing line ids; no
    // space before the first run of a line, nor next to a run that is empty
    // or only white space. The error names the first broken rule.
    static std::expected<PageText, std::string> from_sequences(std::vector<TextRun> runs,
                                                               std::vector<std::uint32_t> line_ids,
                                                               std::vector<bool> space_before);

    const std::vector<TextRun>& runs() const { return runs_; }
    const std::vector<std::uint32_t>& line_ids() const { return line_ids_; }
    const std::vector<bool>& space_before() const { return space_before_; }
    std::size_t size() const { return runs_.size(); }
    bool empty() const { return runs_.empty(); }

    // Set by the extraction before the page is shared; none (empty starts)
    // for a page built without it.
    const SearchText& search_text() const { return search_text_; }
    void set_search_text(SearchText search_text) { search_text_ = std::move(search_text); }

    // The search text follows from the rest, so it does not take part.
    friend bool operator==(const PageText& a, const PageText& b) {
        return a.runs_ == b.runs_ && a.line_ids_ == b.line_ids_ &&
               a.space_before_ == b.space_before_;
    }

  private:
    std::vector<TextRun> runs_;
    std::vector<std::uint32_t> line_ids_;
    std::vector<bool> space_before_;
    SearchText search_text_;
};

// True for text without characters or with only Unicode white space.
bool is_blank_text(const std::string& text);

}  // namespace ts::render
