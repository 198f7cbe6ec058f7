#pragma once
// Plain measurement of laid-out replacement text, character by character,
// in the fonts of the page with the edit's overrides applied.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "cos/document.hpp"
#include "edit/paragraphs.hpp"
#include "edit/text_format.hpp"
#include "fonts/pdf_font.hpp"

namespace ts::edit {

// One character of laid-out replacement text: the paragraph it belongs to
// and the font resource it is drawn with.
struct StyledChar {
    std::uint64_t paragraph = 0;
    char32_t c = 0;
    std::string font_resource;
};
using MeasureEntry = StyledChar;

using FontTable = std::map<std::string, std::shared_ptr<const fonts::PdfFont>, std::less<>>;

// The advance of a space per font resource name, computed once per edit.
class SpaceAdvanceCache {
  public:
    SpaceAdvanceCache(const cos::Document& document, const cos::Dictionary& page_fonts)
        : document_(&document), page_fonts_(&page_fonts) {}
    double get(std::string_view resource_name, const fonts::PdfFont& font);

  private:
    const cos::Document* document_;
    const cos::Dictionary* page_fonts_;
    std::unordered_map<std::string, double> advances_;
};

double cached_space_advance(SpaceAdvanceCache& cache, std::string_view resource_name,
                            const fonts::PdfFont& font);

struct CharWidthContext {
    std::span<const Paragraph> paragraphs;
    const Paragraph* fallback = nullptr;  // for indices beyond the list
    const FontTable* fonts = nullptr;
    const TextFormat* format = nullptr;
    const std::unordered_map<std::size_t, TextStyleRange>* range_of_paragraph = nullptr;
    const std::unordered_map<std::size_t, double>* width_factor = nullptr;
    SpaceAdvanceCache* spaces = nullptr;
};

// The paragraph of an index, else the context's fallback.
const Paragraph& paragraph_at(const CharWidthContext& context, std::uint64_t index);
const TextStyleRange* range_of(const CharWidthContext& context, std::uint64_t index);

// Total advance in page units; characters in fonts not in the table add 0.
double measure_char_widths(std::span<const MeasureEntry> entries, const CharWidthContext& context);

}  // namespace ts::edit
