/*
 * Turns extracted pages into a WordprocessingML package with one section per page. For each page
 * export_docx chooses between two renderings: reflowing paragraphs, tables and inline pictures, or
 * text boxes and pictures anchored at page coordinates. Both append to one DocxBody, whose XML,
 * picture list and shape counter run on across the pages. The relationships part and the media
 * files are written from that same list after the last page, which is what lets the picture ids in
 * the body resolve. Input coordinates are points with y growing upward, so vertical positions are
 * flipped against the page height.
 */
#include "export/docx_writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <vector>

#include "base/overloaded.hpp"
#include "export/export_text.hpp"
#include "export/layout_model.hpp"
#include "export/ooxml_names.hpp"
#include "export/package_parts.hpp"
#include "export/zip_writer.hpp"

namespace ts::export_ {
namespace {

constexpr double kTwipsPerPoint = 20;
constexpr std::int64_t kMinPageTwips = 144;
// 31680 twips are 22 inches, the largest page side Word accepts.
constexpr std::int64_t kMaxPageTwips = 31680;
// Stands in for a width or a height that is not finite: 12240 / 20 = 612 points, or 8.5 inches.
constexpr std::int64_t kDefaultPageTwips = 12240;
constexpr std::int64_t kMaxMarginTwips = 1440;
constexpr std::int64_t kMinMarginTwips = 360;
constexpr double kMarginSlackPoints = 2;
// Floating shapes stay within 22 inches of the page's corner.
constexpr double kMaxShapePoints = 1584;
// Budget for one page. The overlap test compares pictures, and large runs, with the page's runs,
// so its cost would otherwise grow with the product of their counts.
constexpr std::size_t kMaxOverlapComparisons = 1'000'000;

// An exact line height of 20 twips, one point, for paragraphs that only carry shapes or section
// properties and should take almost no room.
constexpr std::string_view kFlatParagraphSpacing =
    "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/>";

// 612 points give 12240 twips; 5000 points would give 100000 and are cut to 31680; zero or less
// becomes 144.
std::int64_t page_twips(double points) {
    if (!std::isfinite(points)) return kDefaultPageTwips;
    return std::clamp(round_saturating(points * kTwipsPerPoint), kMinPageTwips, kMaxPageTwips);
}

std::int64_t emu(double points) { return round_saturating(points * kEmuPerPoint); }

// Degrees turned clockwise, in 0..360, from a counter-clockwise angle.
double clockwise_degrees(double counter_clockwise) {
    const double turned = clamp_or(-counter_clockwise, -kMaxShapePoints, kMaxShapePoints, 0);
    // fmod keeps the sign of its first operand: 90 degrees counter-clockwise arrives as -90, stays
    // -90 here and becomes 270 in the next step.
    double angle = std::fmod(turned, 360.0);
    if (angle < 0) angle += 360;
    // Negating an angle of 0 gives -0, which fmod keeps and the test for a negative angle misses;
    // adding +0.0 turns it into +0.
    return angle + 0.0;  // never -0
}

// Common form of runs and images, so that one overlap test and one bounds calculation serve both.
// y1 is the upper edge.
struct Box {
    double x0, y0, x1, y1;
};

// The shared area must exceed half a point both ways, so neighbours that merely touch do not
// count: spans 10..50 and 49.7..90 share only 0.3.
bool boxes_overlap(const Box& a, const Box& b) {
    const double across = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const double down = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return std::isfinite(across) && std::isfinite(down) && across > 0.5 && down > 0.5;
}

Box box_of(const ExportRun& r) { return {r.x0, r.y0, r.x1, r.y1}; }
Box box_of(const ExportImage& i) { return {i.x0, i.y0, i.x1, i.y1}; }

// Turned text, or a picture or large text lying over other text, keeps
// its place on the page.
bool page_is_positioned(const ExportPage& page, double big) {
    // One turned run settles the matter before any pairwise comparison. append_text_box uses the
    // same 0.1 degree threshold to tell turned text from upright text.
    for (const ExportRun& run : page.runs)
        if (std::fabs(run.rotation) > 0.1) return true;
    std::size_t comparisons = 0;
    // self is matched by address and keeps a run from overlapping itself; two separate runs with
    // equal boxes still count as overlapping. The comparison count is shared by all calls for the
    // page.
    const auto overlaps_a_run = [&](const Box& box, const ExportRun* self) {
        for (const ExportRun& run : page.runs) {
            if (&run == self) continue;
            // Once the budget is spent, later calls give up as well and the page is treated as
            // flowing. With 10000 runs and no hit, the first 100 pictures use it up.
            if (comparisons == kMaxOverlapComparisons) return false;
            ++comparisons;
            if (boxes_overlap(box, box_of(run))) return true;
        }
        return false;
    };
    // Pictures are tested against text only; two pictures lying over each other do not make the
    // page positioned.
    for (const ExportImage& image : page.images)
        if (overlaps_a_run(box_of(image), nullptr)) return true;
    // Only runs of at least the size big start a comparison, so slightly overlapping body text
    // still reflows.
    for (const ExportRun& run : page.runs)
        if (run.font_size >= big && overlaps_a_run(box_of(run), &run)) return true;
    return false;
}

// The image is borrowed, not copied: it must stay valid until export_docx reads its bytes after
// the last page.
struct MediaEntry {
    std::string name;
    const ExportImage* image = nullptr;
};

// State of one export across its pages.
struct DocxBody {
    std::string xml;
    std::vector<MediaEntry> media;
    std::size_t media_bytes = 0;
    // Counts text boxes and floating pictures together. Text boxes use it in their ids, which may
    // therefore have gaps but do not repeat across pages.
    std::uint64_t shapes = 0;

    // Takes the picture into the media list when it fits the limits; its
    // number, counting from 1.
    std::optional<std::size_t> take_picture(const ExportImage& image) {
        // A refused picture changes nothing here, so the numbers of accepted pictures stay without
        // gaps.
        if (media.size() >= kMaxDocxPictures || !image.data || image.data->empty()) return {};
        // Compared with the room left instead of a sum, which could overflow. media_bytes grows
        // only after this test, so the subtraction cannot wrap. A picture too large is left out,
        // yet a later, smaller one may still fit.
        if (image.data->size() > kMaxDocxPictureBytes - media_bytes) return {};
        media_bytes += image.data->size();
        // The name uses the size before the push and the return value the size after it, so both
        // give the same number: the first picture is image1 and returns 1. A picture taken twice
        // is stored twice.
        media.push_back(
            {fmt::format("image{}.{}", media.size() + 1, media_extension(image)), &image});
        return media.size();
    }
};

// Writes only the inner part shared by inline and anchored pictures; the caller opens and closes
// the surrounding element and writes its extent with the same cx and cy. n must come from
// take_picture, as it forms the relationship id. rotation is a complete attribute with its leading
// space, or empty.
void append_picture_graphic(std::string& out, std::size_t n, const ExportImage& image,
                            std::string_view name, std::string_view rotation, std::int64_t cx,
                            std::int64_t cy) {
    fmt::format_to(std::back_inserter(out),
                   "<wp:docPr id=\"{0}\" name=\"Picture {0}\"{7}/><wp:cNvGraphicFramePr/>"
                   "<a:graphic xmlns:a=\"{1}\"><a:graphicData uri=\"{2}\">"
                   "<pic:pic xmlns:pic=\"{2}\"><pic:nvPicPr><pic:cNvPr id=\"{0}\" name=\"{3}\"/>"
                   "<pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdImg{0}\"/>"
                   "<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr>"
                   "<a:xfrm{4}><a:off x=\"0\" y=\"0\"/><a:ext cx=\"{5}\" cy=\"{6}\"/></a:xfrm>"
                   "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
                   "</a:graphicData></a:graphic>",
                   n, ooxml::kDrawingNs, ooxml::kPictureNs, name, rotation, cx, cy,
                   description_attribute(image));
}

// The columns are left edges and x1 closes the last one, giving one width per column. Edges 50 and
// 150 with x1 = 300 make 100 and 150 points, or 2000 and 3000 twips, as long as neither is below
// kMinColumnPoints.
std::vector<std::int64_t> grid_widths(const LayoutTable& table) {
    std::vector<double> bounds = table.columns;
    bounds.push_back(table.x1);
    std::vector<std::int64_t> widths;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        // fmax raises narrow or reversed columns to the minimum and also picks the minimum when
        // the difference is NaN.
        const double points = std::fmax(bounds[i + 1] - bounds[i], kMinColumnPoints);
        widths.push_back(std::min(round_saturating(points * kTwipsPerPoint), kMaxPageTwips));
    }
    return widths;
}

// Each row is laid on the same grid: a cell moves the column position on by its span, and whatever
// the cells leave uncovered is filled with empty cells.
void append_docx_table(std::string& out, const LayoutTable& table) {
    const std::vector<std::int64_t> widths = grid_widths(table);
    out += "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>";
    for (const std::string_view side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        fmt::format_to(std::back_inserter(out), "<w:{} w:val=\"nil\"/>", side);
    // No cell margins: a column is only 4 points wider than its widest text,
    // and Word's default margins would wrap that text mid-word.
    out +=
        "</w:tblBorders><w:tblCellMar><w:left w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"0\" "
        "w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:tblGrid>";
    for (const std::int64_t w : widths)
        fmt::format_to(std::back_inserter(out), "<w:gridCol w:w=\"{}\"/>", w);
    out += "</w:tblGrid>";
    for (const LayoutRow& row : table.rows) {
        out += "<w:tr>";
        std::size_t column = 0;
        for (const LayoutCell& cell : row.cells) {
            // A span of 0 counts as 1, so every cell advances the column position.
            const std::size_t span = std::max<std::size_t>(cell.span, 1);
            std::int64_t width = 0;
            // A cell over columns of 2000 and 3000 twips gets 5000. A span reaching past the grid
            // adds nothing for the extra columns.
            for (std::size_t c = column; c < column + span && c < widths.size(); ++c)
                width += widths[c];
            const std::string grid_span =
                span >= 2 ? fmt::format("<w:gridSpan w:val=\"{}\"/>", span) : std::string();
            fmt::format_to(std::back_inserter(out),
                           "<w:tc><w:tcPr><w:tcW w:w=\"{}\" w:type=\"dxa\"/>{}</w:tcPr><w:p>{}"
                           "</w:p></w:tc>",
                           width, grid_span,
                           docx_run(cell.text, cell.font_size, cell.bold, cell.italic, cell.color));
            column += span;
        }
        // A row whose cells cover two of four columns gets two more cells. Each holds an empty
        // paragraph because Word requires one in every cell.
        for (; column < widths.size(); ++column)
            out += "<w:tc><w:tcPr><w:tcW w:w=\"0\" w:type=\"auto\"/></w:tcPr><w:p/></w:tc>";
        out += "</w:tr>";
    }
    out += "</w:tbl>";
}

// A paragraph with the white above it and its lines' pitch as the least
// line spacing; the white below is the next one's.
void append_docx_paragraph(std::string& out, const layout_block::Paragraph& p) {
    // The values must match the style ids defined in styles(). Any other level gets no style
    // element and falls back to Normal, the default.
    const std::string_view style = p.heading_level == 1   ? "<w:pStyle w:val=\"Heading1\"/>"
                                   : p.heading_level == 2 ? "<w:pStyle w:val=\"Heading2\"/>"
                                                          : "";
    // Written on every paragraph, together with zero space after, because direct formatting
    // overrides the styles' own spacing, such as the 120 twips after in Normal.
    const std::int64_t before = round_saturating(p.space_before * kTwipsPerPoint);
    // A pitch of 14.4 points gives 288 twips as a minimum, so taller text can still grow the line.
    // Without a positive pitch the attributes are left out.
    const std::string line =
        p.line_pitch > 0
            ? fmt::format(
                  " w:line=\"{}\" w:lineRule=\"atLeast\"",
                  round_saturating(clamp_or(p.line_pitch, 1, kMaxShapePoints, 1) * kTwipsPerPoint))
            : std::string();
    fmt::format_to(std::back_inserter(out),
                   "<w:p><w:pPr>{}<w:spacing w:before=\"{}\" w:after=\"0\"{}/></w:pPr>", style,
                   before, line);
    for (const TextPiece& piece : p.pieces)
        out += docx_run(piece.text, piece.font_size, piece.bold, piece.italic, piece.color);
    out += "</w:p>";
}

// Reflowing paragraphs, tables and inline pictures; true when the last
// block written was a table.
bool append_flow_page(DocxBody& body, const ExportPage& page, double content_width) {
    bool last_was_table = false;
    for (const LayoutBlock& block : layout_pages(std::span<const ExportPage>(&page, 1))) {
        std::visit(base::Overloaded{
                       [&](const layout_block::Paragraph& p) {
                           append_docx_paragraph(body.xml, p);
                           last_was_table = false;
                       },
                       [&](const layout_block::Table& t) {
                           if (last_was_table) body.xml += "<w:p/>";  // keeps the two tables apart
                           append_docx_table(body.xml, t.table);
                           last_was_table = true;
                       },
                       [&](const layout_block::Image& i) {
                           const ExportImage& image = *i.image;
                           const std::optional<std::size_t> n = body.take_picture(image);
                           // Leaves the flag as it was, so tables on either side of an omitted
                           // picture still get a paragraph between them.
                           if (!n) return;  // left out: nothing written
                           last_was_table = false;
                           // The floor of 1 point keeps the division by w away from zero for flat
                           // or reversed boxes.
                           const double w = std::fmax(image.x1 - image.x0, 1);
                           const double h = std::fmax(image.y1 - image.y0, 1);
                           // Only shrinks, and keeps the proportions: 936 by 400 points in a
                           // content width of 468 gives s = 0.5 and a picture of 468 by 200.
                           const double s = std::fmin(content_width / w, 1);
                           const std::int64_t cx = emu(w * s);
                           const std::int64_t cy = emu(h * s);
                           fmt::format_to(std::back_inserter(body.xml),
                                          "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"{}\" "
                                          "cy=\"{}\"/>",
                                          cx, cy);
                           // media.back() is the entry take_picture has just added, so no other
                           // picture may be taken in between.
                           append_picture_graphic(body.xml, *n, image, body.media.back().name, "",
                                                  cx, cy);
                           body.xml += "</wp:inline></w:drawing></w:r></w:p>";
                       },
                       [&](const layout_block::PageBreak&) {
                           body.xml += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
                           last_was_table = false;
                       },
                   },
                   block);
    }
    return last_was_table;
}

// Fixed notation keeps exponents out of the style string, and adding 0.0 turns -0 into 0.
std::string point_text(double value) { return fmt::format("{:.3f}", value + 0.0); }

// The run's box is the upright rectangle around the text. For turned text the length of the
// unturned box is worked out first; that box is then centred on the same point, because the shape
// rotates about its centre.
void append_text_box(DocxBody& body, const ExportRun& run, double page_height, double big) {
    ++body.shapes;
    const bool turned = std::fabs(run.rotation) > 0.1;
    const double theta = clockwise_degrees(run.rotation);
    const double w = clamp_or(run.x1 - run.x0, 1, kMaxShapePoints, 1);
    const double h = clamp_or(run.y1 - run.y0, 1, kMaxShapePoints, 1);
    // The upright rectangle does not show how thick a turned line is, so its font size stands in
    // for the thickness; upright text uses the box height.
    const double t = turned ? clamp_or(run.font_size, 1, kMaxShapePoints, 1) : h;
    double length = w;
    if (turned) {
        const double radians = theta * std::numbers::pi / 180;
        const double c = std::fabs(std::cos(radians));
        const double s = std::fabs(std::sin(radians));
        // The rectangle obeys w = length * c + t * s and h = length * s + t * c. Solving the
        // equation with the larger factor avoids dividing by nearly zero. At 90 degrees with w =
        // 12, h = 100 and t = 12, c is about 0 and s is 1, so the length is 100.
        length = c >= s ? (w - s * t) / c : (h - c * t) / s;
    }
    length = clamp_or(length, 1, kMaxShapePoints, 1);
    // Continuing that example, left is x0 - 44 and top lies 44 points below the rectangle's upper
    // edge, which leaves the centre where it was.
    const double left = clamp_or(run.x0 + (w - length) / 2, -kMaxShapePoints, kMaxShapePoints, 0);
    const double top =
        clamp_or((page_height - run.y1) + (h - t) / 2, -kMaxShapePoints, kMaxShapePoints, 0);
    const int z = run.font_size >= big ? -2 : 1;  // large text such as a watermark goes behind
    fmt::format_to(
        std::back_inserter(body.xml),
        "<w:r><w:pict><v:rect id=\"Text{}\" style=\"position:absolute;margin-left:{}pt;"
        "margin-top:{}pt;width:{}pt;height:{}pt;rotation:{};z-index:{};"
        "mso-position-horizontal-relative:page;mso-position-vertical-relative:page\" "
        "filled=\"f\" stroked=\"f\"><v:textbox inset=\"0,0,0,0\" "
        "style=\"mso-fit-shape-to-text:t\"><w:txbxContent><w:p><w:pPr><w:spacing w:before=\"0\" "
        "w:after=\"0\"/></w:pPr>{}</w:p></w:txbxContent></v:textbox><w10:wrap type=\"none\"/>"
        "</v:rect></w:pict></w:r>",
        body.shapes, point_text(left), point_text(top), point_text(length), point_text(t),
        point_text(theta), z, docx_run(run.text, run.font_size, run.bold, run.italic, run.color));
}

void append_floating_picture(DocxBody& body, const ExportImage& image, double page_height) {
    const std::optional<std::size_t> n = body.take_picture(image);
    if (!n) return;
    ++body.shapes;
    // The shown size is that of the unturned picture, while x0 to y1 bound it as it lies on the
    // page; the two share a centre, from which the position is derived.
    const double pw = clamp_or(image.shown_width, 1, kMaxShapePoints, 1);
    const double ph = clamp_or(image.shown_height, 1, kMaxShapePoints, 1);
    const auto position = [](double points) {
        return emu(clamp_or(points, -kMaxShapePoints, kMaxShapePoints, 0));
    };
    // With x0 = 100, x1 = 300 and a shown width of 100, the left edge is (400 - 100) / 2 = 150,
    // centred on 200.
    const std::int64_t pos_h = position((image.x0 + image.x1 - pw) / 2);
    // Flips to a distance from the page's top: height 792, y0 = 600, y1 = 700 and a shown height
    // of 100 give 792 - 700 = 92.
    const std::int64_t pos_v = position(page_height - (image.y0 + image.y1 + ph) / 2);
    // DrawingML counts angles in 60000ths of a degree, so 270 degrees become 16200000.
    const std::int64_t rot = round_saturating(clockwise_degrees(image.rotation) * 60000);
    const std::int64_t cx = emu(pw);
    const std::int64_t cy = emu(ph);
    fmt::format_to(std::back_inserter(body.xml),
                   "<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" "
                   "simplePos=\"0\" relativeHeight=\"{}\" behindDoc=\"1\" locked=\"0\" "
                   "layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
                   "<wp:positionH relativeFrom=\"page\"><wp:posOffset>{}</wp:posOffset>"
                   "</wp:positionH><wp:positionV relativeFrom=\"page\"><wp:posOffset>{}"
                   "</wp:posOffset></wp:positionV><wp:extent cx=\"{}\" cy=\"{}\"/>"
                   "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/>",
                   *n + 1, pos_h, pos_v, cx, cy);
    append_picture_graphic(body.xml, *n, image, body.media.back().name,
                           fmt::format(" rot=\"{}\"", rot), cx, cy);
    body.xml += "</wp:anchor></w:drawing></w:r>";
}

// A single flat paragraph anchors all shapes of the page. Their offsets are relative to the page,
// so the paragraph's own position does not move them.
void append_positioned_page(DocxBody& body, const ExportPage& page, double big) {
    body.xml += "<w:p><w:pPr>";
    body.xml += kFlatParagraphSpacing;
    body.xml += "</w:pPr>";
    for (const ExportRun& run : page.runs) append_text_box(body, run, page.height, big);
    for (const ExportImage& image : page.images) append_floating_picture(body, image, page.height);
    body.xml += "</w:p>";
}

// Package parts get their type by extension or by name. The document, styles and core properties
// need overrides because the default for xml is only the generic type.
std::string docx_content_types() {
    return fmt::format(
        "{}<Types xmlns=\"{}\"><Default Extension=\"rels\" ContentType=\"{}\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"jpg\" ContentType=\"image/jpeg\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" ContentType=\"{}\"/></Types>",
        ooxml::kXmlDeclaration, ooxml::kContentTypesNs, ooxml::kRelationshipsContentType,
        ooxml::kCorePropertiesContentType);
}

// Outline levels count from 0, so heading 1 has level 0. No font sizes are set here, since
// docx_run writes one on every run.
std::string styles() {
    return fmt::format(
        "{}<w:styles xmlns:w=\"{}\">"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
        "w:val=\"Normal\"/><w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
        "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:pPr><w:keepNext/>"
        "<w:spacing w:before=\"240\"/><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:b/></w:rPr>"
        "</w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/>"
        "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:pPr><w:keepNext/>"
        "<w:spacing w:before=\"200\"/><w:outlineLvl w:val=\"1\"/></w:pPr><w:rPr><w:b/></w:rPr>"
        "</w:style></w:styles>",
        ooxml::kXmlDeclaration, ooxml::kWordprocessingNs);
}

// Declares the prefixes used in the body, except those for DrawingML graphics, which
// append_picture_graphic declares in place. The body is passed as an argument, so braces in its
// text are not read as format fields.
std::string document_part(const std::string& body) {
    return fmt::format(
        "{}<w:document xmlns:w=\"{}\" xmlns:r=\"{}\" xmlns:wp=\"{}\" xmlns:v=\"{}\" "
        "xmlns:w10=\"{}\"><w:body>{}</w:body></w:document>",
        ooxml::kXmlDeclaration, ooxml::kWordprocessingNs, ooxml::kRelationshipsNs,
        ooxml::kWordprocessingDrawingNs, ooxml::kVmlNs, ooxml::kVmlWordNs, body);
}

std::string document_relationships(const std::vector<MediaEntry>& media) {
    std::string out = fmt::format(
        "{}<Relationships xmlns=\"{}\"><Relationship Id=\"rIdStyles\" Type=\"{}\" "
        "Target=\"styles.xml\"/>",
        ooxml::kXmlDeclaration, ooxml::kPackageRelationshipsNs, ooxml::kStylesType);
    // Position i carries picture number i + 1, the number take_picture returned; reordering the
    // list would point the body at the wrong files.
    for (std::size_t i = 0; i < media.size(); ++i)
        fmt::format_to(std::back_inserter(out),
                       "<Relationship Id=\"rIdImg{}\" Type=\"{}\" Target=\"media/{}\"/>", i + 1,
                       ooxml::kImageType, media[i].name);
    out += "</Relationships>";
    return out;
}

}  // namespace

// The properties are appended in the order the schema prescribes: bold, italic, colour, size. The
// space attribute preserves blanks at the ends of the text, which would otherwise be dropped
// between runs.
std::string docx_run(std::string_view text, double font_size, bool bold, bool italic,
                     const RgbColor& color) {
    std::string properties;
    if (bold) properties += "<w:b/>";
    if (italic) properties += "<w:i/>";
    if (const std::optional<std::string> hex = hex_color(color))
        properties += fmt::format("<w:color w:val=\"{}\"/>", *hex);
    // Sizes are written in half points: 10.5 becomes 21, zero or less becomes 2, and a size that
    // is not finite becomes 24, or 12 points.
    const std::int64_t half_points =
        std::isfinite(font_size)
            ? std::clamp<std::int64_t>(round_saturating(font_size * 2), 2, 3276)
            : 24;
    properties += fmt::format("<w:sz w:val=\"{}\"/>", half_points);
    return fmt::format("<w:r><w:rPr>{}</w:rPr><w:t xml:space=\"preserve\">{}</w:t></w:r>",
                       properties, xml_escape(text));
}

// Smallest box around all runs and images, or nothing when no finite box exists, in which case
// docx_section keeps its usual margins.
std::optional<ContentBox> content_box(const ExportPage& page) {
    std::optional<ContentBox> box;
    const auto take = [&](const Box& b) {
        // A box with one bad edge is ignored as a whole, so it cannot distort the margins.
        if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) ||
            !std::isfinite(b.y1))
            return;
        // Starts from the first box and not from zeros, which would pull the page's corner into
        // the result.
        if (!box) box = ContentBox{b.x0, b.y0, b.x1, b.y1};
        box->x0 = std::fmin(box->x0, b.x0);
        box->y0 = std::fmin(box->y0, b.y0);
        box->x1 = std::fmax(box->x1, b.x1);
        box->y1 = std::fmax(box->y1, b.y1);
    };
    for (const ExportRun& run : page.runs) take(box_of(run));
    for (const ExportImage& image : page.images) take(box_of(image));
    return box;
}

// The usual margin is an eighth of the side, at most an inch; content nearer the edge narrows it.
// A 612 point page has 1440 twips, and content starting at x0 = 50 reduces the left margin to (50
// - 2) * 20 = 960.
std::string docx_section(double width, double height, const std::optional<ContentBox>& content) {
    const std::int64_t w = page_twips(width);
    const std::int64_t h = page_twips(height);
    // The white the content leaves on one side, less a little for the
    // writer's own leading, as twips within [a quarter inch, the default].
    const auto margin = [&](std::int64_t usual, double white) {
        if (!content) return usual;
        // On a tiny page the usual margin can be below 360 twips, such as 18 for a side of 144.
        // Taking the smaller value keeps the lower bound from exceeding the upper one, which
        // std::clamp does not allow.
        const std::int64_t least = std::min(kMinMarginTwips, usual);
        const std::int64_t fit = round_saturating((white - kMarginSlackPoints) * kTwipsPerPoint);
        return std::clamp(fit, least, usual);
    };
    const std::int64_t mx = std::min(w / 8, kMaxMarginTwips);
    const std::int64_t my = std::min(h / 8, kMaxMarginTwips);
    const std::int64_t left = content ? margin(mx, content->x0) : mx;
    const std::int64_t right = content ? margin(mx, width - content->x1) : mx;
    // y grows upward, so the white at the top is what remains above y1, and y0 itself is the white
    // at the bottom.
    const std::int64_t top = content ? margin(my, height - content->y1) : my;
    const std::int64_t bottom = content ? margin(my, content->y0) : my;
    const std::int64_t header = std::min(top, bottom) / 2;
    return fmt::format(
        "<w:sectPr><w:type w:val=\"nextPage\"/><w:pgSz w:w=\"{}\" w:h=\"{}\"/><w:pgMar "
        "w:top=\"{}\" w:right=\"{}\" w:bottom=\"{}\" w:left=\"{}\" w:header=\"{}\" "
        "w:footer=\"{}\" w:gutter=\"0\"/></w:sectPr>",
        w, h, top, right, bottom, left, header, header);
}

// Pages are rendered first and packed afterwards. The first entry that cannot be added ends the
// export with its error, and no partial package is returned.
std::expected<Bytes, ExportError> export_docx(std::span<const ExportPage> pages,
                                              std::string_view title) {
    DocxBody body;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const ExportPage& page = pages[p];
        const std::int64_t width = page_twips(page.width);
        // Same rule as the usual margin in docx_section, which only ever narrows it, so a picture
        // scaled to this width fits. A 612 point page leaves 12240 - 2880 = 9360 twips, or 468
        // points.
        const std::int64_t margin = std::min(width / 8, kMaxMarginTwips);
        const double content_width = static_cast<double>(width - 2 * margin) / kTwipsPerPoint;
        // Twice the page's own body size; the floor of 1 keeps the threshold at 2 points or more.
        const double big = 2 * std::fmax(body_font_size(std::span<const ExportPage>(&page, 1)), 1);
        const bool positioned = page_is_positioned(page, big);
        bool ends_with_table = false;
        if (positioned) {
            append_positioned_page(body, page, big);
        } else {
            ends_with_table = append_flow_page(body, page, content_width);
        }
        // A positioned page places its boxes from the page's corner.
        const std::string section =
            docx_section(page.width, page.height, positioned ? std::nullopt : content_box(page));
        // WordprocessingML keeps a section's properties in that section's last paragraph, except
        // for the final section, whose properties stand directly at the end of the body.
        if (p + 1 < pages.size()) {
            fmt::format_to(std::back_inserter(body.xml), "<w:p><w:pPr>{}{}</w:pPr></w:p>",
                           kFlatParagraphSpacing, section);
            continue;
        }
        // Word expects a paragraph after a closing table, and an empty page needs one too. Earlier
        // pages already have the paragraph that carries their section.
        if (ends_with_table || (page.runs.empty() && page.images.empty())) {
            body.xml +=
                "<w:p><w:pPr><w:spacing w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/>"
                "</w:pPr></w:p>";
        }
        body.xml += section;
    }

    ZipWriter zip;
    // Built after the page loop because the document and relationships parts need the finished
    // body and picture list.
    const std::string parts[][2] = {
        {"[Content_Types].xml", docx_content_types()},
        {"_rels/.rels", package_relationships("word/document.xml")},
        {"docProps/core.xml", core_properties(title)},
        {"word/document.xml", document_part(body.xml)},
        {"word/styles.xml", styles()},
        {"word/_rels/document.xml.rels", document_relationships(body.media)},
    };
    for (const auto& [name, xml] : parts) {
        if (auto added = zip_add_entry(zip, name, text_bytes(xml), true); !added)
            return std::unexpected(added.error());
    }
    // The path must agree with the relationship targets, which are relative to the word folder.
    for (const MediaEntry& entry : body.media) {
        if (auto added = zip_add_entry(zip, "word/media/" + entry.name, *entry.image->data, false);
            !added)
            return std::unexpected(added.error());
    }
    return zip_finish(std::move(zip));
}

}  // namespace ts::export_
