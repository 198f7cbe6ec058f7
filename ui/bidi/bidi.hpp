#pragma once
// Display order for text with right-to-left scripts. The toolkit draws left
// to right, so text is handed over in display order, except that each run of
// right-to-left letters stays in logical order for the text layer to shape
// and lay out right to left.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/white_space.hpp"

#include "base/utf16.hpp"

struct UBiDi;

namespace ts::ui {

// The program's own right-to-left ranges (Hebrew, Arabic and their
// neighbours, the presentation forms, the historic and Adlam planes).
bool is_rtl_char(char32_t c);
bool has_rtl_chars(std::string_view text);

// The text itself when nothing in it is right to left (nothing copied),
// else its display form at paragraph level 0, written into `storage`.
std::string_view visual_order(std::string_view text, std::string& storage);

// Appends the display form of every paragraph of `text` at the imposed
// paragraph level (0 left to right, 1 right to left).
void bidi_visual(std::string& out, std::string_view text, std::uint8_t level);

// The UAX #9 analysis of one text at an imposed paragraph level.
class BidiAnalysis {
  public:
    BidiAnalysis(std::string_view text, std::uint8_t level);
    ~BidiAnalysis();
    BidiAnalysis(const BidiAnalysis&) = delete;
    BidiAnalysis& operator=(const BidiAnalysis&) = delete;

    // Byte ranges of the paragraphs, each with its separator.
    const std::vector<std::pair<std::size_t, std::size_t>>& paragraphs() const {
        return paragraphs_;
    }

  private:
    friend void reorder_bidi_line(std::string&, std::string_view, const BidiAnalysis&, std::size_t,
                                  std::size_t, std::size_t);
    base::Utf16Text utf16_;
    UBiDi* bidi_ = nullptr;
    std::vector<std::pair<std::size_t, std::size_t>> paragraphs_;
};

// Appends the display form of the bytes [line_begin, line_end) of paragraph
// `paragraph` of the analysed text. A range outside the paragraph or off a
// character boundary appends nothing.
void reorder_bidi_line(std::string& out, std::string_view text, const BidiAnalysis& analysis,
                       std::size_t paragraph, std::size_t line_begin, std::size_t line_end);

// Byte ranges of the maximal runs of non-white-space characters inside
// [begin, end); empty when the range is reversed or cuts a character.
std::vector<std::pair<std::size_t, std::size_t>> split_at_whitespace(std::string_view text,
                                                                     std::size_t begin,
                                                                     std::size_t end);

using base::is_white_space;

}  // namespace ts::ui
