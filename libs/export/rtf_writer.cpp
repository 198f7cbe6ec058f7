/*
 * Lays the pages out as a flow of blocks and writes that flow as one RTF string in two passes. The
 * first pass collects the colours of text pieces and table cells in a ColorTable, because RTF puts
 * its colour table in the head, before the text that refers to it by number. The second pass
 * appends block after block; paragraphs and cells alike take their control words from
 * style_attributes and their text from rtf_escape. A colour the first pass does not note has no
 * index, so its text gets no \cf.
 */
#include "export/rtf_writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "base/overloaded.hpp"
#include "base/utf8.hpp"
#include "export/export_text.hpp"
#include "export/layout_model.hpp"

namespace ts::export_ {
namespace {

using Rgb8 = std::array<std::uint8_t, 3>;

// Colours are compared only after this reduction to 8 bits, so {1, 0.001, 0} and {1, 0, 0} both
// become 255, 0, 0 and share one entry.
Rgb8 rgb8(const RgbColor& color) {
    return {color_channel(color.red), color_channel(color.green), color_channel(color.blue)};
}

// The distinct colours other than black, in order of first use.
class ColorTable {
  public:
    void note(const RgbColor& color) {
        const Rgb8 c = rgb8(color);
        if (c == Rgb8{0, 0, 0} || std::find(colors_.begin(), colors_.end(), c) != colors_.end())
            return;
        colors_.push_back(c);
    }
    // The 1-based index, or none for black.
    std::optional<std::size_t> index(const RgbColor& color) const {
        const auto it = std::find(colors_.begin(), colors_.end(), rgb8(color));
        if (it == colors_.end()) return std::nullopt;
        // Counting starts at 1 because the lone semicolon after \colortbl is entry 0, the reader's
        // default colour.
        return static_cast<std::size_t>(it - colors_.begin()) + 1;
    }
    const std::vector<Rgb8>& colors() const { return colors_; }

  private:
    // The position here is the number written after \cf, so entries must not be sorted or removed
    // once text refers to them.
    std::vector<Rgb8> colors_;
};

// Ends without a space: both callers add the one that closes the last control word, and a reader
// swallows it instead of showing it.
std::string style_attributes(double font_size, bool bold, bool italic, const RgbColor& color,
                             const ColorTable& table) {
    // \fs counts half points: 11 points become \fs22, and anything finer than half a point is
    // rounded.
    std::string out = fmt::format("\\fs{}", round_saturating(font_size * 2));
    if (bold) out += "\\b";
    if (italic) out += "\\i";
    if (const std::optional<std::size_t> index = table.index(color))
        out += fmt::format("\\cf{}", *index);
    return out;
}

void append_rtf_table(std::string& out, const LayoutTable& table, const ColorTable& colors) {
    const std::size_t n = table.columns.size();
    // Takes the number of columns covered so far, so columns[column] is the left edge of the next
    // column and thus the right edge of the last one covered. Past the last column the table's own
    // edge serves. \cellx wants twentieths of a point: 144 points give 2880.
    const auto right_boundary = [&](std::size_t column) {  // 1-based
        const double x = column < n ? table.columns[column] : table.x1;
        return round_saturating(x * 20);
    };
    for (const LayoutRow& row : table.rows) {
        out += "\\trowd\\trgaph108";
        std::size_t covered = 0;
        for (const LayoutCell& cell : row.cells) {
            // A span of 0 still takes one column, and the min below keeps a row whose spans add up
            // to more than n at the table's right edge.
            covered += std::max<std::size_t>(cell.span, 1);
            if (n > 0)
                fmt::format_to(std::back_inserter(out), "\\cellx{}",
                               right_boundary(std::min(n, covered)));
        }
        // A second loop, because RTF wants the row's cell boundaries before the content of its
        // first cell. The braces end a cell's style before the next cell.
        for (const LayoutCell& cell : row.cells)
            fmt::format_to(
                std::back_inserter(out), "{{\\intbl{} {}}}\\cell",
                style_attributes(cell.font_size, cell.bold, cell.italic, cell.color, colors),
                rtf_escape(cell.text));
        out += "\\row\n";
    }
}

}  // namespace

std::string rtf_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Moves pos past the character read. Nothing else in the loop does, so a dropped character
        // needs no step of its own.
        const char32_t c = base::next_code_point(text, pos);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F || c == 0xFFFE ||
            c == 0xFFFF) {
            continue;
        }
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x10000) {
            fmt::format_to(std::back_inserter(out), "\\u{}?",
                           static_cast<std::int16_t>(static_cast<std::uint16_t>(c)));
        } else {
            // A surrogate pair: for U+1F600, v is 0xF600, high is 0xD83D and low is 0xDE00,
            // written as -10179 and -8704.
            const char32_t v = c - 0x10000;
            const auto high = static_cast<std::uint16_t>(0xD800 + (v >> 10));
            const auto low = static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF));
            fmt::format_to(std::back_inserter(out), "\\u{}?\\u{}?", static_cast<std::int16_t>(high),
                           static_cast<std::int16_t>(low));
        }
    }
    return out;
}

Bytes export_rtf(std::span<const ExportPage> pages) {
    const std::vector<LayoutBlock> flow = layout_pages(pages);
    ColorTable colors;
    for (const LayoutBlock& block : flow) {
        if (const auto* p = std::get_if<layout_block::Paragraph>(&block)) {
            for (const TextPiece& piece : p->pieces) colors.note(piece.color);
        } else if (const auto* t = std::get_if<layout_block::Table>(&block)) {
            for (const LayoutRow& row : t->table.rows)
                for (const LayoutCell& cell : row.cells) colors.note(cell.color);
        }
    }
    std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\n";
    if (!colors.colors().empty()) {
        out += "{\\colortbl;";
        for (const Rgb8& c : colors.colors())
            fmt::format_to(std::back_inserter(out), "\\red{}\\green{}\\blue{};", c[0], c[1], c[2]);
        out += "}\n";
    }
    for (const LayoutBlock& block : flow) {
        std::visit(
            base::Overloaded{
                [&](const layout_block::Paragraph& p) {
                    // The first piece in the paragraph's own style, later
                    // ones in groups of theirs.
                    out += "{\\pard";
                    for (std::size_t k = 0; k < p.pieces.size(); ++k) {
                        const TextPiece& piece = p.pieces[k];
                        const std::string styled =
                            style_attributes(piece.font_size, piece.bold, piece.italic, piece.color,
                                             colors) +
                            " " + rtf_escape(piece.text);
                        out += k == 0 ? styled : "{" + styled + "}";
                    }
                    // \par stays inside the group; the brace then drops this paragraph's size,
                    // bold, italic and colour before the next one.
                    out += "\\par}\n";
                },
                [&](const layout_block::Table& t) { append_rtf_table(out, t.table, colors); },
                [](const layout_block::Image&) {},
                [&](const layout_block::PageBreak&) { out += "\\page\n"; },
            },
            block);
    }
    out += "}";
    return Bytes(out.begin(), out.end());
}

}  // namespace ts::export_
