/*
 * Writes pages as one HTML document that needs no other file. The pages are first turned into a
 * flat list of blocks in reading order, and each block is then appended to a single byte buffer:
 * paragraphs and headings, tables, pictures in base64, and a rule at each page break. Text from
 * the pages and the title goes through the XML escaping before any tag is put around it. Colour is
 * written only where it is not black.
 */
#include "export/html_writer.hpp"

#include <fmt/format.h>

#include <string>

#include "base/base64.hpp"
#include "base/overloaded.hpp"
#include "export/export_text.hpp"
#include "export/layout_model.hpp"

namespace ts::export_ {
namespace {

constexpr std::string_view kStyle =
    "body{max-width:46em;margin:2em auto;font-family:sans-serif;line-height:1.45}"
    "img{max-width:100%}hr{border:0;border-top:1px solid #ccc;margin:2em 0}"
    "table{border-collapse:collapse;margin:1em 0}"
    "td,th{border:1px solid #999;padding:2px 6px;vertical-align:top}";

// Starts with its own space, so it can follow a tag name directly and vanish for black.
std::string color_attribute(const RgbColor& color) {
    const std::optional<std::string> hex = hex_color(color);
    return hex ? fmt::format(" style=\"color:#{}\"", *hex) : std::string();
}

// Italic inside, and bold around it where bold is shown.
std::string styled_text(std::string_view text, bool italic, bool strong) {
    // Escaping comes first; done after the tags were added, it would turn them into visible text.
    std::string content = xml_escape(text);
    if (italic) content = "<em>" + content + "</em>";
    if (strong) content = "<strong>" + content + "</strong>";
    return content;
}

void put_html(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void append_html_table(Bytes& out, const LayoutTable& table) {
    put_html(out, "<table>\n");
    for (const LayoutRow& row : table.rows) {
        put_html(out, "<tr>");
        for (const LayoutCell& cell : row.cells) {
            // A cell covers one column by default, so the attribute appears from 2 up.
            const std::string span =
                cell.span >= 2 ? fmt::format(" colspan=\"{}\"", cell.span) : std::string();
            put_html(out, fmt::format("<td{}{}>{}</td>", span, color_attribute(cell.color),
                                      styled_text(cell.text, cell.italic, cell.bold)));
        }
        put_html(out, "</tr>\n");
    }
    put_html(out, "</table>\n");
}

// The paragraph's colour is its first piece's; a piece of another colour
// carries its own. Headings are bold already.
void append_html_paragraph(Bytes& out, const layout_block::Paragraph& p) {
    // Needed before front() below, which is undefined on an empty vector.
    if (p.pieces.empty()) return;
    const RgbColor& color = p.pieces.front().color;
    std::string content;
    for (const TextPiece& piece : p.pieces) {
        const std::string text =
            styled_text(piece.text, piece.italic, p.heading_level == 0 && piece.bold);
        // A black piece in a coloured paragraph gets a span without a style, since black yields no
        // attribute, and so takes on the paragraph's colour.
        content += piece.color == color
                       ? text
                       : fmt::format("<span{}>{}</span>", color_attribute(piece.color), text);
    }
    if (p.heading_level == 0) {
        put_html(out, fmt::format("<p{}>{}</p>\n", color_attribute(color), content));
    } else {
        // The level is used twice, for the opening and the closing tag; level 1 gives h1.
        put_html(out, fmt::format("<h{0}{1}>{2}</h{0}>\n", p.heading_level, color_attribute(color),
                                  content));
    }
}

}  // namespace

Bytes export_html(std::span<const ExportPage> pages, std::string_view title) {
    // Written straight into the result: pictures make pages large.
    Bytes out;
    put_html(
        out,
        fmt::format("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>{}</title>\n"
                    "<style>{}</style>\n</head>\n<body>\n",
                    xml_escape(title), kStyle));
    // Image blocks hold pointers into `pages`, so the caller's pages must stay alive and unchanged
    // until the loop ends.
    for (const LayoutBlock& block : layout_pages(pages)) {
        std::visit(base::Overloaded{
                       [&](const layout_block::Paragraph& p) { append_html_paragraph(out, p); },
                       [&](const layout_block::Table& t) { append_html_table(out, t.table); },
                       [&](const layout_block::Image& i) {
                           const ExportImage& image = *i.image;
                           put_html(out,
                                    "<p><img alt=\"" + xml_escape(image.alt) + "\" src=\"data:");
                           // Anything but "jpg" is labelled PNG, in line with the two extensions
                           // the model names.
                           put_html(out, image.extension == "jpg" ? "image/jpeg" : "image/png");
                           put_html(out, ";base64,");
                           // A picture without data keeps its tag and description, with nothing
                           // after the comma.
                           if (image.data) put_html(out, base::base64_encode(*image.data));
                           put_html(out, "\"></p>\n");
                       },
                       [&](const layout_block::PageBreak&) { put_html(out, "<hr>\n"); },
                   },
                   block);
    }
    put_html(out, "</body>\n</html>\n");
    return out;
}

}  // namespace ts::export_
