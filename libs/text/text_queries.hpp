#pragma once
// Every reading of a page's text: texts of run ranges and lists, rectangles
// for highlighting, hit tests, the word around a run, runs inside a dragged
// rectangle, the copied text of a selection, and search. Run indices are
// positions in the page text's runs; indices beyond them are skipped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/page_text.hpp"
#include "text/text_chars.hpp"

namespace ts::text {

using TextRect = std::array<float, 4>;  // x0, y0, x1, y1 in page space

// The runs [start, end): a line feed between lines, a space where a run's
// flag is set.
std::string join_text_runs(const PageText& text, std::size_t start, std::size_t end);

// The listed runs in list order: a space where a flag is set or where a run
// does not directly follow the one listed before it.
std::string run_list_text(const PageText& text, std::span<const std::size_t> runs);

// One rectangle per stretch of [start, end) on one line.
std::vector<TextRect> text_range_rects(const PageText& text, std::size_t start, std::size_t end);

// One rectangle per stretch of listed, consecutive runs on one line.
std::vector<TextRect> run_list_rects(const PageText& text, std::span<const std::size_t> runs);

// The runs whose box centre lies in the rectangle spanned by p and q, edges
// included, ascending.
std::vector<std::size_t> runs_in_rect(const PageText& text, TextPoint p, TextPoint q);

// The run nearest to the point, vertical distance counting three times.
std::optional<std::size_t> nearest_text_run(const PageText& text, TextPoint point);

// The first and last run (inclusive) of the word around run i.
std::optional<std::pair<std::size_t, std::size_t>> word_run_range(const PageText& text,
                                                                  std::size_t i);

// The copied text of a selection: lines of one row joined by tabs, rows by
// line feeds.
std::string copy_selection_text(const PageText& text, std::span<const std::size_t> runs);

// The page's text as search compares it (see SearchText), case folded or as
// it stands.
SearchText build_search_text(const PageText& text, bool case_sensitive);

// The same, built run by run as the runs are laid out, so that extraction
// does not read its runs over again.
class SearchTextBuilder {
  public:
    SearchTextBuilder(bool case_sensitive, std::size_t runs);
    ~SearchTextBuilder();
    SearchTextBuilder(const SearchTextBuilder&) = delete;
    SearchTextBuilder& operator=(const SearchTextBuilder&) = delete;

    // The next run; `separated` when its page puts a space or a line change
    // before it.
    [[gnu::always_inline]] void add(std::string_view text, bool separated) {
        // Nearly every run: one ASCII character, lower-cased on its own.
        if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
            const auto c = static_cast<unsigned char>(text[0]);
            add_ascii(c, is_space_char(c), separated);
        } else {
            add_beyond_ascii(text, one_rtl_letter(text), separated);
        }
    }

    // The same for a run of one ASCII character `c`, which the caller has
    // told blank or not (is_space_char) already: the test then takes one
    // branch, where spaces and letters alternate, not two.
    [[gnu::always_inline]] void add_ascii(unsigned char c, bool blank, bool separated) {
        start_run(separated);
        push_ascii(c, blank);
    }

    // The same for a run that is not one ASCII character, `letter` its
    // one_rtl_letter. One Hebrew or Arabic letter, the usual such run, has
    // no case.
    [[gnu::always_inline]] void add_beyond_ascii(std::string_view text, char32_t letter,
                                                 bool separated) {
        start_run(separated);
        if (letter)
            put(letter);
        else
            add_chars(text);
    }

    SearchText finish() {
        out_.folded.resize(used_);
        return std::move(out_);
    }

  private:
    [[gnu::always_inline]] void start_run(bool separated) {
        out_.run_starts.push_back(static_cast<std::uint32_t>(used_));
        if (separated && used_ > 0 && last() != U' ') put(U' ');
    }
    // The characters are written into `out_.folded` kept longer than what
    // was written, [0, used_): a character appended to the string itself
    // cost a call each.
    char32_t last() const { return out_.folded[used_ - 1]; }
    [[gnu::always_inline]] void put(char32_t c) {
        if (used_ == out_.folded.size()) [[unlikely]]
            grow();
        out_.folded[used_++] = c;
    }
    void grow();
    // Inline in every caller: called out of line, it cost a call per glyph.
    [[gnu::always_inline]] void push_ascii(unsigned char c, bool blank) {
        if (blank) {
            if (used_ > 0 && last() == U' ') return;
            c = ' ';
        } else if (!case_sensitive_ && c >= 'A' && c <= 'Z') {
            c = static_cast<unsigned char>(c + ('a' - 'A'));
        }
        put(static_cast<char32_t>(c));
    }
    void add_chars(std::string_view text);

    struct CaseFolding;  // the case map, opened at the first run that needs it
    bool case_sensitive_;
    std::unique_ptr<CaseFolding> folding_;
    std::u32string chars_;  // a run's characters, when it is not ASCII
    SearchText out_;
    std::size_t used_ = 0;  // characters written into out_.folded
};

// Matches of the query as run ranges [start, end), at most `max_count`. White
// space in the query matches any run of spaces, line changes and space flags.
// A case-insensitive search reads the page's stored search text when it has one.
std::vector<std::pair<std::size_t, std::size_t>> search_page_text(const PageText& text,
                                                                  std::string_view query,
                                                                  bool case_sensitive,
                                                                  bool whole_word,
                                                                  std::size_t max_count);

// The case-folded text that case-insensitive search compares: the sigma forms
// become U+03C3, I, i, U+0130 and U+0131 become i, everything else its full
// lower-case mapping.
std::string fold_case(std::string_view text);

}  // namespace ts::text
