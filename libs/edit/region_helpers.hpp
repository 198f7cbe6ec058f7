#pragma once
// Small questions the text writers ask of a page's paragraphs and fonts:
// widest line, line advance, centring, style differences, a document font
// of a family, and the operation lists they copy.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "edit/char_widths.hpp"
#include "edit/paragraphs.hpp"

namespace ts::edit {

using SharedFont = std::shared_ptr<const fonts::PdfFont>;
using WidthOf = std::function<double(std::string_view)>;

// The largest of `start` and each line's width (a trailing line feed adds
// an empty line); a NaN start gives way to the first width.
double max_line_width(double start, std::string_view text, const WidthOf& measure);

// The last k where lines k and k + 1 start with valid paragraphs on
// different baselines.
std::optional<std::size_t> last_baseline_change(std::span<const std::vector<std::size_t>> lines,
                                                std::span<const Paragraph> paragraphs);

// Whether every line's middle lies less than the reference's font size from x.
bool lines_centred_on(std::span<const std::vector<std::size_t>> lines,
                      std::span<const Paragraph> paragraphs, double x, const Paragraph& reference);

// Another font resource, size or fill colour than the reference's.
bool regions_differ_in_style(std::span<const Paragraph> paragraphs, const Paragraph& reference);

// The first font of the table whose family key is the family's and that
// can encode the words of the text.
SharedFont find_font_by_family(const FontTable& fonts, std::string_view family,
                               std::string_view text);

// The font when it has a glyph for every character of the text.
SharedFont font_if_usable(SharedFont font, std::string_view text);

// None when one of the paragraphs comes from a ' or " operation.
template <class T>
std::optional<T> none_from_quote_ops(std::optional<T> value, std::span<const Paragraph> paragraphs,
                                     std::span<const content::Operation> operations);
bool comes_from_quote_op(std::span<const Paragraph> paragraphs,
                         std::span<const content::Operation> operations);

// Whether encoding put a "?" where the source text has another character.
bool question_mark_introduced(std::string_view source, std::string_view encoded);

std::string text_or_copy(const std::optional<std::string>& outcome, std::string_view text);

// The page font of that resource name, loaded at most once per edit (an
// unreadable one is remembered as absent).
SharedFont loaded_font_for(FontTable& cache, const cos::Document& document,
                           const cos::Dictionary& resources, std::string_view font_name);

// Tf operations are left out unless a replacement font is set.
void append_operations_except_tf(std::vector<content::Operation>& list,
                                 std::span<const content::Operation> operations,
                                 bool replacement_font);

// Copies of the first six operands (a matrix).
std::vector<cos::Object> array_of_six_objects(std::span<const cos::Object> operands);

template <class T>
std::optional<T> none_from_quote_ops(std::optional<T> value, std::span<const Paragraph> paragraphs,
                                     std::span<const content::Operation> operations) {
    if (comes_from_quote_op(paragraphs, operations)) return std::nullopt;
    return value;
}

}  // namespace ts::edit
