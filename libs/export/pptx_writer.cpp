/*
 * Turns pages into a PowerPoint package with one slide per page, every slide sized from the first
 * page. After the fixed parts, each page is laid out by itself into blocks, which a SlideBuilder
 * stacks downward from a cursor while it gathers the slide's XML and relationships. The slides
 * share one media list: pictures join it as slides are built, and their bytes are written after
 * the last slide. File names, relationship ids and content types are formed in separate functions
 * and must agree. Lengths in the XML are EMU, 12700 to the point, while the layout works in
 * points.
 */
#include "export/pptx_writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <iterator>
#include <limits>
#include <variant>
#include <vector>

#include "export/export_text.hpp"
#include "export/layout_model.hpp"
#include "export/ooxml_names.hpp"
#include "export/package_parts.hpp"
#include "export/pptx_parts.hpp"
#include "export/zip_writer.hpp"

namespace ts::export_ {
namespace {

constexpr std::int64_t kMinSlideSide = 914400;    // one inch
constexpr std::int64_t kMaxSlideSide = 51206400;  // 56 inches
// The default slide is 10 by 7.5 inches.
constexpr std::int64_t kDefaultSlideWidth = 9144000;
constexpr std::int64_t kDefaultSlideHeight = 6858000;
// The margins lie between 1 cm and one inch.
constexpr std::int64_t kMinMargin = 360000;
constexpr std::int64_t kMaxMargin = 914400;
// Limits a single shape; the cursor can still pass it as shapes add up.
constexpr std::int64_t kMaxShapeHeight = 1'000'000'000;
constexpr std::int64_t kGapAfterTitle = 228600;  // 18 pt
constexpr std::int64_t kGapAfterShape = 152400;  // 12 pt
// 24 points.
constexpr std::int64_t kTableRowHeight = 304800;
// 10 points, applied after a table is scaled to the slide.
constexpr std::int64_t kMinTableColumn = 127000;

// A column is only 4 points wider than its widest text: the cell's text
// starts 2 points in and ends at the column's edge, where PowerPoint's
// default insets would wrap the text mid-word.
constexpr std::string_view kCellBorders =
    "<a:tcPr marL=\"25400\" marR=\"0\"><a:lnL w=\"12700\" cmpd=\"s\"><a:solidFill><a:srgbClr "
    "val=\"999999\"/>"
    "</a:solidFill></a:lnL><a:lnR w=\"12700\" cmpd=\"s\"><a:solidFill><a:srgbClr "
    "val=\"999999\"/></a:solidFill></a:lnR><a:lnT w=\"12700\" cmpd=\"s\"><a:solidFill>"
    "<a:srgbClr val=\"999999\"/></a:solidFill></a:lnT><a:lnB w=\"12700\" cmpd=\"s\">"
    "<a:solidFill><a:srgbClr val=\"999999\"/></a:solidFill></a:lnB></a:tcPr>";

// Callers add only non-negative lengths, so an overflow can only go upward and the maximum is the
// right place to stop.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return std::numeric_limits<std::int64_t>::max();
    return sum;
}

// Points as EMU, cut to 0 .. 1,000,000,000; a non-finite product is the
// most when positive, else 0.
std::int64_t shape_extent(double points) {
    // The product is tested rather than the input, because a huge finite size can become infinite
    // here. NaN fails the comparison with 0 and gives 0.
    const double value = points * kEmuPerPoint;
    if (!std::isfinite(value)) return value > 0 ? kMaxShapeHeight : 0;
    return std::clamp<std::int64_t>(round_saturating(value), 0, kMaxShapeHeight);
}

// One side of the slide in EMU. A zero, negative or non-finite side takes the fallback, and the
// rest is held to the slide limits: 612 points give 7772400, while 36 points give 457200 and are
// raised to 914400.
std::int64_t slide_side(double points, std::int64_t fallback) {
    if (!std::isfinite(points) || !(points > 0)) return fallback;
    return std::clamp(round_saturating(points * kEmuPerPoint), kMinSlideSide, kMaxSlideSide);
}

// Measures in EMU, kept once for the whole presentation because the format has a single slide
// size.
struct SlideGeometry {
    std::int64_t width = kDefaultSlideWidth;
    std::int64_t height = kDefaultSlideHeight;
    std::int64_t margin_x = 0;
    std::int64_t margin_y = 0;
    std::int64_t content_width = 0;
};

// Margins are a sixteenth of each side within their limits. A page 612 points wide gives a width
// of 7772400, a side margin of 485775 and a content width of 6800850. The narrowest slide, 914400,
// still keeps 194400 between its margins, so the content width is always positive.
SlideGeometry slide_geometry(const ExportPage& first) {
    SlideGeometry g;
    g.width = slide_side(first.width, kDefaultSlideWidth);
    g.height = slide_side(first.height, kDefaultSlideHeight);
    g.margin_x = std::clamp(g.width / 16, kMinMargin, kMaxMargin);
    g.margin_y = std::clamp(g.height / 16, kMinMargin, kMaxMargin);
    g.content_width = g.width - 2 * g.margin_x;
    return g;
}

// One run per piece, so a paragraph whose colour changes midway stays a single a:p.
std::string pieces_xml(const layout_block::Paragraph& paragraph) {
    std::string xml;
    for (const TextPiece& piece : paragraph.pieces)
        xml += pptx_run(piece.text, piece.font_size, piece.bold, piece.italic, piece.color);
    return xml;
}

// A picture waiting to be written under ppt/media. The image is borrowed from the caller's pages,
// which must stay alive until export_pptx has written the media.
struct MediaItem {
    std::string name;
    const ExportImage* image = nullptr;
};

// A finished slide part and the text of the .rels part that goes with it.
struct Slide {
    std::string xml;
    std::string relationships;
};

// One page laid out on a slide from the top margin down.
class SlideBuilder {
  public:
    // Geometry and media are held by reference and must outlive the builder.
    SlideBuilder(const SlideGeometry& geometry, std::vector<MediaItem>& media)
        : g_(geometry), media_(media), cursor_(geometry.margin_y) {}

    // The paragraph must have at least one piece, as its first piece sets the height; build_slide
    // picks a title only from such paragraphs.
    void title(const layout_block::Paragraph& paragraph) {
        // The box is one and a half times the text size and at least 36 points high: 20-point text
        // gets 36 points, 32-point text gets 48. NaN is tested first because std::fmax would drop
        // it and return 36.
        const double points = paragraph.pieces.front().font_size * 1.5;
        const std::int64_t height =
            std::isnan(points) ? kMaxShapeHeight : shape_extent(std::fmax(points, 36));
        // The shape id is advanced once per shape, and the numbered {0} repeats the same value in
        // the shape's name.
        fmt::format_to(std::back_inserter(shapes_),
                       "<p:sp><p:nvSpPr><p:cNvPr id=\"{0}\" name=\"Title {0}\"/><p:cNvSpPr "
                       "txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"{1}\" "
                       "y=\"{2}\"/><a:ext cx=\"{3}\" cy=\"{4}\"/></a:xfrm><a:prstGeom "
                       "prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody>"
                       "<a:bodyPr wrap=\"square\" rtlCol=\"0\"><a:spAutoFit/></a:bodyPr>"
                       "<a:lstStyle/><a:p>{5}</a:p></p:txBody></p:sp>",
                       next_id_++, g_.margin_x, cursor_, g_.content_width, height,
                       pieces_xml(paragraph));
        advance(height, kGapAfterTitle);
    }

    // Puts the paragraphs in one box whose height is an estimate, needed to place the next shape.
    // It counts 60 bytes to a line and 1.3 times the largest text size per line, plus 6 points.
    // One paragraph of 130 bytes at 12 points takes 3 lines, so 46.8 + 6 = 52.8 points, or 670560
    // EMU.
    void text_box(const std::vector<const layout_block::Paragraph*>& paragraphs) {
        double points = 6;
        std::string xml;
        for (const layout_block::Paragraph* paragraph : paragraphs) {
            std::size_t bytes = 0;
            // Smaller sizes count as 10 points, and so does NaN, which std::fmax passes over.
            double size = 10;
            for (const TextPiece& piece : paragraph->pieces) {
                bytes += piece.text.size();
                size = std::fmax(size, piece.font_size);
            }
            // A paragraph without text still takes one line.
            const double lines = std::max(std::ceil(static_cast<double>(bytes) / 60), 1.0);
            points += size * 1.3 * lines;
            fmt::format_to(std::back_inserter(xml), "<a:p>{}</a:p>", pieces_xml(*paragraph));
        }
        const std::int64_t height = shape_extent(points);
        fmt::format_to(std::back_inserter(shapes_),
                       "<p:sp><p:nvSpPr><p:cNvPr id=\"{0}\" name=\"TextBox {0}\"/><p:cNvSpPr "
                       "txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"{1}\" "
                       "y=\"{2}\"/><a:ext cx=\"{3}\" cy=\"{4}\"/></a:xfrm><a:prstGeom "
                       "prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody>"
                       "<a:bodyPr wrap=\"square\" rtlCol=\"0\"><a:spAutoFit/></a:bodyPr>"
                       "<a:lstStyle/>{5}</p:txBody></p:sp>",
                       next_id_++, g_.margin_x, cursor_, g_.content_width, height, xml);
        advance(height, kGapAfterShape);
    }

    void picture(const ExportImage& image) {
        // The list spans all slides, so the numbering does too: if one slide ends with image3.png,
        // the next slide's first picture is image4.
        media_.push_back(
            {fmt::format("image{}.{}", media_.size() + 1, media_extension(image)), &image});
        // Relationship ids need to be unique only within one .rels part, so this count starts
        // again with each slide.
        const std::string id = fmt::format("rIdImg{}", ++image_relationships_);
        fmt::format_to(std::back_inserter(relationships_),
                       "<Relationship Id=\"{}\" Type=\"{}\" Target=\"../media/{}\"/>", id,
                       ooxml::kImageType, media_.back().name);
        // At least one point each way, which keeps the division below away from zero and replaces
        // a NaN extent.
        const double w = std::fmax(image.x1 - image.x0, 1);
        const double h = std::fmax(image.y1 - image.y0, 1);
        const double content_points = static_cast<double>(g_.content_width) / kEmuPerPoint;
        // Pictures shrink to the content width but are never enlarged. With 535.5 points of
        // content, a picture of 1071 by 600 points is scaled by 0.5 to 535.5 by 300.
        const double scale = std::fmin(content_points / w, 1);
        // Rounding must not take the width past the content, or the centring below would start
        // left of the margin.
        const std::int64_t width = std::min(g_.content_width, shape_extent(w * scale));
        const std::int64_t height = shape_extent(h * scale);
        const std::int64_t x = (g_.content_width - width) / 2 + g_.margin_x;
        // The template leaves no space before {6}, so the description attribute has to bring its
        // own.
        fmt::format_to(std::back_inserter(shapes_),
                       "<p:pic><p:nvPicPr><p:cNvPr id=\"{0}\" name=\"Picture {0}\"{6}/><p:cNvPicPr>"
                       "<a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr>"
                       "<p:blipFill><a:blip r:embed=\"{1}\"/><a:stretch><a:fillRect/></a:stretch>"
                       "</p:blipFill><p:spPr><a:xfrm><a:off x=\"{2}\" y=\"{3}\"/><a:ext "
                       "cx=\"{4}\" cy=\"{5}\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
                       "</a:prstGeom></p:spPr></p:pic>",
                       next_id_++, id, x, cursor_, width, height, description_attribute(image));
        advance(height, kGapAfterShape);
    }

    // Writes the table as a grid of column widths and rows of cells. Every row must fill the grid
    // exactly, merged and missing cells included.
    void table(const LayoutTable& table) {
        const std::size_t n = table.columns.size();
        std::vector<double> widths;
        double total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // table.columns holds left edges, so a column reaches to the next one's edge and the
            // last to the table's right side. Edges 72 and 200 with x1 at 300 give widths of 128
            // and 100.
            const double next = i + 1 < n ? table.columns[i + 1] : table.x1;
            // The floor also covers edges that do not increase.
            widths.push_back(std::fmax(next - table.columns[i], kMinColumnPoints));
            total += widths.back();
        }
        // A table is only ever shrunk to the content width. Without columns the total is 0 and the
        // division is skipped.
        const double scale =
            total > 0 ? std::fmin(static_cast<double>(g_.content_width) / (total * kEmuPerPoint), 1)
                      : 1;
        std::string grid;
        std::int64_t table_width = 0;
        for (const double w : widths) {
            const std::int64_t column =
                std::max(round_saturating(w * scale * kEmuPerPoint), kMinTableColumn);
            // The frame's width is the sum of the columns as written, since rounding and the
            // minimum width can move it away from the content width.
            table_width = saturating_add(table_width, column);
            fmt::format_to(std::back_inserter(grid), "<a:gridCol w=\"{}\"/>", column);
        }
        // The row count is compared before multiplying, so the product cannot overflow. The limit
        // is reached beyond 3280 rows.
        const std::int64_t height =
            table.rows.size() > static_cast<std::size_t>(kMaxShapeHeight / kTableRowHeight)
                ? kMaxShapeHeight
                : std::min(static_cast<std::int64_t>(table.rows.size()) * kTableRowHeight,
                           kMaxShapeHeight);
        std::string rows;
        for (const LayoutRow& row : table.rows) {
            fmt::format_to(std::back_inserter(rows), "<a:tr h=\"{}\">", kTableRowHeight);
            // Counts grid columns, not cells. In a grid of 4, cells spanning 2 and 1 bring it to
            // 3, and the loop after them adds one empty cell.
            std::size_t covered = 0;
            for (const LayoutCell& cell : row.cells) {
                // A span of 0 is taken as 1.
                const std::size_t span = std::max<std::size_t>(cell.span, 1);
                const std::string run =
                    pptx_run(cell.text, cell.font_size, cell.bold, cell.italic, cell.color);
                if (span == 1) {
                    fmt::format_to(std::back_inserter(rows),
                                   "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p>{}</a:p>"
                                   "</a:txBody>{}</a:tc>",
                                   run, kCellBorders);
                } else {
                    fmt::format_to(std::back_inserter(rows),
                                   "<a:tc gridSpan=\"{}\"><a:txBody><a:bodyPr/><a:lstStyle/>"
                                   "<a:p>{}</a:p></a:txBody>{}</a:tc>",
                                   span, run, kCellBorders);
                    // DrawingML wants a cell element for each column a merged cell covers, so a
                    // span of 3 is followed by two hMerge cells.
                    for (std::size_t k = 1; k < span; ++k)
                        fmt::format_to(std::back_inserter(rows),
                                       "<a:tc hMerge=\"1\"><a:txBody><a:bodyPr/><a:lstStyle/>"
                                       "<a:p/></a:txBody>{}</a:tc>",
                                       kCellBorders);
                }
                covered += span;
            }
            // Cells the row lacks at its end are written empty but with borders, so the ruling
            // stays complete.
            for (; covered < n; ++covered)
                fmt::format_to(std::back_inserter(rows),
                               "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p/></a:txBody>{}"
                               "</a:tc>",
                               kCellBorders);
            rows += "</a:tr>";
        }
        fmt::format_to(std::back_inserter(shapes_),
                       "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"{0}\" name=\"Table "
                       "{0}\"/><p:cNvGraphicFramePr><a:graphicFrameLocks noGrp=\"1\"/>"
                       "</p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off "
                       "x=\"{1}\" y=\"{2}\"/><a:ext cx=\"{3}\" cy=\"{4}\"/></p:xfrm><a:graphic>"
                       "<a:graphicData uri=\"{5}\"><a:tbl><a:tblPr/><a:tblGrid>{6}</a:tblGrid>{7}"
                       "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>",
                       next_id_++, g_.margin_x, cursor_, table_width, height,
                       ooxml::kTableGraphicUri, grid, rows);
        advance(height, kGapAfterShape);
    }

    // Call once all shapes are in. The group header must come before the shapes in the tree, and
    // the layout link is written even for a slide without pictures.
    Slide finish() {
        Slide slide;
        slide.xml = fmt::format(
            "{}<p:sld xmlns:p=\"{}\" xmlns:r=\"{}\" xmlns:a=\"{}\"><p:cSld><p:spTree>{}{}"
            "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>",
            ooxml::kXmlDeclaration, ooxml::kPresentationNs, ooxml::kRelationshipsNs,
            ooxml::kDrawingNs, pptx_group_shape_header(), shapes_);
        slide.relationships = fmt::format(
            "{}<Relationships xmlns=\"{}\"><Relationship Id=\"rIdLayout\" Type=\"{}\" "
            "Target=\"../slideLayouts/slideLayout1.xml\"/>{}</Relationships>",
            ooxml::kXmlDeclaration, ooxml::kPackageRelationshipsNs, ooxml::kSlideLayoutType,
            relationships_);
        return slide;
    }

  private:
    // Saturates so that many shapes of the greatest height cannot overflow the position.
    void advance(std::int64_t height, std::int64_t gap) {
        cursor_ = saturating_add(saturating_add(cursor_, height), gap);
    }

    const SlideGeometry& g_;
    std::vector<MediaItem>& media_;
    // Top edge of the next shape, in EMU from the top of the slide.
    std::int64_t cursor_;
    // Id 1 belongs to the shape tree's own group.
    std::uint64_t next_id_ = 2;
    std::size_t image_relationships_ = 0;
    std::string shapes_;
    std::string relationships_;
};

// The page's flow on a slide: its paragraph in the largest size (the first
// of them) as the title, the paragraphs between tables and pictures in one
// text box each.
Slide build_slide(const ExportPage& page, const SlideGeometry& geometry,
                  std::vector<MediaItem>& media) {
    // The page is laid out alone, so its body text size is judged from this page only and no page
    // break appears. The flow owns the paragraphs that title and the pending list point into, so
    // it must stay unchanged until the slide is finished.
    const std::vector<LayoutBlock> flow = layout_pages(std::span<const ExportPage>(&page, 1));
    const layout_block::Paragraph* title = nullptr;
    for (const LayoutBlock& block : flow) {
        const auto* p = std::get_if<layout_block::Paragraph>(&block);
        if (!p || p->pieces.empty()) continue;
        // strong_order ranks every double, NaN included, so the choice is well defined. The strict
        // comparison keeps the first of equals: among sizes 12, 24 and 24 the second paragraph
        // wins.
        if (!title ||
            std::strong_order(p->pieces.front().font_size, title->pieces.front().font_size) > 0)
            title = p;
    }
    SlideBuilder slide(geometry, media);
    // The title goes to the top of the slide wherever it stood on the page.
    if (title) slide.title(*title);
    std::vector<const layout_block::Paragraph*> paragraphs;
    // Writes the paragraphs gathered so far as one box. Running it before each table or picture
    // keeps the reading order, and with nothing gathered it adds no empty box.
    const auto flush_paragraphs = [&] {
        if (!paragraphs.empty()) slide.text_box(paragraphs);
        paragraphs.clear();
    };
    for (const LayoutBlock& block : flow) {
        if (const auto* p = std::get_if<layout_block::Paragraph>(&block)) {
            // The title is left out by address, so another paragraph with the same text is kept.
            if (p != title && !p->pieces.empty()) paragraphs.push_back(p);
            continue;
        }
        if (const auto* t = std::get_if<layout_block::Table>(&block)) {
            flush_paragraphs();
            slide.table(t->table);
        } else if (const auto* i = std::get_if<layout_block::Image>(&block)) {
            flush_paragraphs();
            slide.picture(*i->image);
        }
    }
    // Paragraphs after the last table or picture are still waiting here.
    flush_paragraphs();
    return slide.finish();
}

// Types go by extension unless a part has an Override. The png and jpg defaults cover both
// extensions media_extension returns, so pictures need no entries of their own, while slides need
// one each because the xml default is too general.
std::string pptx_content_types(std::size_t slides) {
    std::string out = fmt::format(
        "{}<Types xmlns=\"{}\"><Default Extension=\"rels\" ContentType=\"{}\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"jpg\" ContentType=\"image/jpeg\"/>"
        "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
        "<Override PartName=\"/docProps/core.xml\" ContentType=\"{}\"/>"
        "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
        "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.presentationml.slideMaster+xml\"/>"
        "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
        "<Override PartName=\"/ppt/theme/theme1.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.theme+xml\"/>",
        ooxml::kXmlDeclaration, ooxml::kContentTypesNs, ooxml::kRelationshipsContentType,
        ooxml::kCorePropertiesContentType);
    for (std::size_t k = 1; k <= slides; ++k)
        fmt::format_to(std::back_inserter(out),
                       "<Override PartName=\"/ppt/slides/slide{}.xml\" ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>",
                       k);
    out += "</Types>";
    return out;
}

// The lists and sizes stand in the order the schema sets.
std::string presentation(std::size_t slides, const SlideGeometry& g) {
    std::string ids;
    // Slide ids start at 256, the lowest the format allows. Each rIdSld number must match the one
    // presentation_relationships writes.
    for (std::size_t k = 1; k <= slides; ++k)
        fmt::format_to(std::back_inserter(ids), "<p:sldId id=\"{}\" r:id=\"rIdSld{}\"/>", k + 255,
                       k);
    return fmt::format(
        "{}<p:presentation xmlns:p=\"{}\" xmlns:r=\"{}\" xmlns:a=\"{}\"><p:sldMasterIdLst>"
        "<p:sldMasterId id=\"2147483648\" r:id=\"rIdMaster1\"/></p:sldMasterIdLst><p:sldIdLst>"
        "{}</p:sldIdLst><p:sldSz cx=\"{}\" cy=\"{}\"/><p:notesSz cx=\"6858000\" "
        "cy=\"9144000\"/></p:presentation>",
        ooxml::kXmlDeclaration, ooxml::kPresentationNs, ooxml::kRelationshipsNs, ooxml::kDrawingNs,
        ids, g.width, g.height);
}

// Resolves the ids used in presentation(). Targets are relative to ppt/, the folder of
// presentation.xml.
std::string presentation_relationships(std::size_t slides) {
    std::string out = fmt::format(
        "{}<Relationships xmlns=\"{}\"><Relationship Id=\"rIdMaster1\" Type=\"{}\" "
        "Target=\"slideMasters/slideMaster1.xml\"/>",
        ooxml::kXmlDeclaration, ooxml::kPackageRelationshipsNs, ooxml::kSlideMasterType);
    for (std::size_t k = 1; k <= slides; ++k)
        fmt::format_to(
            std::back_inserter(out),
            "<Relationship Id=\"rIdSld{0}\" Type=\"{1}\" Target=\"slides/slide{0}.xml\"/>", k,
            ooxml::kSlideType);
    out += "</Relationships>";
    return out;
}

}  // namespace

// Formats one run of text, for paragraphs and table cells alike.
std::string pptx_run(std::string_view text, double font_size, bool bold, bool italic,
                     const RgbColor& color) {
    // Sizes are in hundredths of a point: 10.5 becomes 1050. They are held between 1 and 4000
    // points, and a non-finite size becomes 12 points.
    const std::int64_t size =
        std::isfinite(font_size)
            ? std::clamp<std::int64_t>(round_saturating(font_size * 100), 100, 400000)
            : 1200;
    std::string attributes = fmt::format(" sz=\"{}\"", size);
    if (bold) attributes += " b=\"1\"";
    if (italic) attributes += " i=\"1\"";
    const std::optional<std::string> hex = hex_color(color);
    // Without a colour no fill is written, and the run takes the inherited text colour.
    const std::string fill =
        hex ? fmt::format("<a:solidFill><a:srgbClr val=\"{}\"/></a:solidFill>", *hex) : "";
    return fmt::format("<a:r><a:rPr{}>{}</a:rPr><a:t>{}</a:t></a:r>", attributes, fill,
                       xml_escape(text));
}

// Returns the finished package or the first error met; on an error the partly filled ZIP is
// dropped.
std::expected<Bytes, ExportError> export_pptx(std::span<const ExportPage> pages,
                                              std::string_view title) {
    // Stands in when there are no pages, so that the presentation has one slide. It is declared at
    // this level because shown may point to it until the end.
    const ExportPage no_page;
    const std::span<const ExportPage> shown =
        pages.empty() ? std::span<const ExportPage>(&no_page, 1) : pages;
    // 10 fixed parts and two per slide: past the ZIP format's entry count
    // nothing is laid out.
    if (10 + 2 * std::uint64_t{shown.size()} > kMaxZipEntries)
        return std::unexpected(ExportError{ExportError::Kind::TooLarge});
    // shown has at least one page by now, so front() is valid.
    const SlideGeometry geometry = slide_geometry(shown.front());

    ZipWriter zip;
    const auto add = [&](std::string_view name, std::string_view text) {
        return zip_add_entry(zip, name, text_bytes(text), true);
    };
    // The ten parts counted in the limit above; adding one here means raising that number. The
    // names must match the relationship targets and the content type overrides, and the slide
    // counts come from shown, not pages.
    const std::pair<std::string_view, std::string> fixed[] = {
        {"[Content_Types].xml", pptx_content_types(shown.size())},
        {"_rels/.rels", package_relationships("ppt/presentation.xml")},
        {"docProps/core.xml", core_properties(title)},
        {"ppt/presentation.xml", presentation(shown.size(), geometry)},
        {"ppt/_rels/presentation.xml.rels", presentation_relationships(shown.size())},
        {"ppt/slideMasters/slideMaster1.xml", pptx_slide_master()},
        {"ppt/slideMasters/_rels/slideMaster1.xml.rels", pptx_slide_master_relationships()},
        {"ppt/slideLayouts/slideLayout1.xml", pptx_slide_layout()},
        {"ppt/slideLayouts/_rels/slideLayout1.xml.rels", pptx_slide_layout_relationships()},
        {"ppt/theme/theme1.xml", pptx_theme()},
    };
    for (const auto& [name, text] : fixed)
        if (auto added = add(name, text); !added) return std::unexpected(added.error());

    // Filled by build_slide across the whole loop, so it must be declared outside it.
    std::vector<MediaItem> media;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        // Slides are numbered from 1 in file names, as in the presentation's relationships.
        const Slide slide = build_slide(shown[k], geometry, media);
        if (auto added = add(fmt::format("ppt/slides/slide{}.xml", k + 1), slide.xml); !added)
            return std::unexpected(added.error());
        if (auto added =
                add(fmt::format("ppt/slides/_rels/slide{}.xml.rels", k + 1), slide.relationships);
            !added)
            return std::unexpected(added.error());
    }
    // The order of entries follows the numbering in the names. A picture without data still gets
    // an empty entry, because its slide's relationships already name the file.
    for (const MediaItem& item : media) {
        const std::span<const std::uint8_t> data =
            item.image->data ? std::span<const std::uint8_t>(*item.image->data)
                             : std::span<const std::uint8_t>();
        if (auto added = zip_add_entry(zip, "ppt/media/" + item.name, data, false); !added)
            return std::unexpected(added.error());
    }
    // Takes over the writer, so no entry can be added after this.
    return zip_finish(std::move(zip));
}

}  // namespace ts::export_
