#include "engine/office_export.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "a11y/figures.hpp"
#include "edit/form_images.hpp"
#include "edit/paragraphs.hpp"
#include "edit/text_regions.hpp"
#include "engine/export_runs.hpp"
#include "engine/page_display.hpp"
#include "engine/page_pictures.hpp"
#include "engine/page_text_reader.hpp"
#include "export/docx_writer.hpp"
#include "export/html_writer.hpp"
#include "export/pptx_writer.hpp"
#include "export/rtf_writer.hpp"

namespace ts::engine {
namespace {

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool contains_any(const std::string& text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return text.find(word) != std::string::npos; });
}

PageGeometry geometry_of(const inspect::SummaryPage& page) {
    return {page.box[0],  page.box[1],  page.box[2],  page.box[3],
            page.size[0], page.size[1], page.rotation};
}

// Points as shown per point of the page box: the user unit.
double display_scale(const PageGeometry& page) {
    const double unturned = page.rotation == 90 || page.rotation == 270 ? page.height : page.width;
    const double box = static_cast<double>(page.box_x1) - page.box_x0;
    if (!std::isfinite(box) || !(box > 0) || !std::isfinite(unturned)) return 1;
    return unturned / box;
}

std::optional<DisplayRect> shown_rect(const PageGeometry& page, const cos::Rect& b) {
    return page_rect_to_display(page, {{{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}}});
}

cos::Rect line_bounds(const std::vector<edit::Paragraph>& paragraphs,
                      const std::vector<std::size_t>& line) {
    cos::Rect box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const std::size_t i : line) {
        const cos::Rect& b = paragraphs[i].bounds;
        box = {std::fmin(box.x0, b.x0), std::fmin(box.y0, b.y0), std::fmax(box.x1, b.x1),
               std::fmax(box.y1, b.y1)};
    }
    return box;
}

// The colour and face of each line of the page's own text regions.
std::vector<RunStyle> run_styles(const cos::Document& document, std::size_t index,
                                 const PageGeometry& page) {
    std::vector<RunStyle> styles;
    const auto paragraphs = edit::read_paragraphs(document, index);
    if (!paragraphs) return styles;
    for (const edit::TextRegion& region : edit::build_text_regions(*paragraphs, false)) {
        const std::string font = ascii_lower(region.base_font);
        const bool bold = contains_any(font, {"bold", "black", "heavy"});
        const bool italic = contains_any(font, {"italic", "oblique"});
        for (const std::vector<std::size_t>& line : region.lines) {
            if (line.empty()) continue;
            const std::optional<DisplayRect> shown =
                shown_rect(page, line_bounds(*paragraphs, line));
            if (!shown) continue;
            styles.push_back(
                {*shown, {region.colour[0], region.colour[1], region.colour[2]}, bold, italic});
        }
    }
    return styles;
}

// The alternate texts of a page's figures, where their content lies.
struct FigureAlt {
    DisplayRect box;
    std::string alt;
};
using FigureAlts = std::map<std::uint64_t, std::vector<FigureAlt>>;

FigureAlts figure_alts(const cos::Document& document, std::span<const PageGeometry> pages) {
    FigureAlts alts;
    for (a11y::FigureTag& figure : a11y::collect_figure_tags(document)) {
        if (!figure.page_index || *figure.page_index >= pages.size() || !figure.bounds ||
            !figure.alt || figure.alt->empty())
            continue;
        if (const auto shown = shown_rect(pages[*figure.page_index], *figure.bounds))
            alts[*figure.page_index].push_back({*shown, std::move(*figure.alt)});
    }
    return alts;
}

// The smallest figure holding the picture's centre speaks for it.
std::string alt_for(const std::vector<FigureAlt>& figures, const PagePicture& picture) {
    const double x = (picture.x0 + picture.x1) / 2, y = (picture.y0 + picture.y1) / 2;
    const FigureAlt* best = nullptr;
    const auto area = [](const DisplayRect& b) { return (b.x1 - b.x0) * (b.y1 - b.y0); };
    for (const FigureAlt& figure : figures) {
        const DisplayRect& b = figure.box;
        const double slack = 0.5;
        if (x < b.x0 - slack || x > b.x1 + slack || y < b.y0 - slack || y > b.y1 + slack) continue;
        if (!best || area(b) < area(best->box)) best = &figure;
    }
    return best ? best->alt : std::string();
}

void add_pictures(export_::ExportPage& out, const cos::Document& document, std::size_t index,
                  const PageGeometry& page, double scale, const std::vector<FigureAlt>& alts,
                  ExportedPictures& exported) {
    auto placements = edit::find_page_images_in_forms(document, index);
    if (!placements) return;
    PagePictures pictures =
        page_pictures_for_export(std::move(*placements), document, page, scale, exported);
    while (std::optional<PagePicture> picture = pictures.next()) {
        export_::ExportImage image;
        image.alt = alt_for(alts, *picture);
        image.data = std::move(picture->bytes);
        image.extension = std::move(picture->extension);
        image.x0 = picture->x0;
        image.y0 = picture->y0;
        image.x1 = picture->x1;
        image.y1 = picture->y1;
        image.shown_width = picture->width;
        image.shown_height = picture->height;
        image.rotation = picture->angle;
        out.images.push_back(std::move(image));
    }
}

}  // namespace

ExportFormat export_format(std::uint8_t value) {
    return value <= static_cast<std::uint8_t>(ExportFormat::Rtf) ? static_cast<ExportFormat>(value)
                                                                 : ExportFormat::Docx;
}

OfficeExportJob office_export_job(const Session& session) {
    OfficeExportJob job;
    job.file_bytes = session.file_bytes;
    job.password = session.password;
    if (session.document) job.document = cos::copy_document(*session.document);
    job.pages = session.structure.inspected.pages;
    job.title = export_title(session);
    return job;
}

ExportedPages export_pages(const OfficeExportJob& job, const ExportPageProgress& progress) {
    ExportedPages out;
    std::vector<PageGeometry> geometry;
    for (const inspect::SummaryPage& page : job.pages) geometry.push_back(geometry_of(page));
    if (!job.document) out.left_out.push_back("pictures: the document opens view-only");
    const FigureAlts alts = job.document ? figure_alts(*job.document, geometry) : FigureAlts{};
    const std::vector<FigureAlt> no_alts;
    render::PageRenderer renderer = page_text_renderer(job.file_bytes, job.password);
    ExportedPictures exported;
    for (std::size_t index = 0; index < job.pages.size(); ++index) {
        const PageGeometry& page = geometry[index];
        const auto text = read_page_text(renderer, index);
        if (!text) {
            out.left_out.push_back(fmt::format("page {}: {}", index + 1, text.error()));
        } else {
            export_::ExportPage exported_page;
            exported_page.width = page.width;
            exported_page.height = page.height;
            const std::vector<RunStyle> styles =
                job.document ? run_styles(*job.document, index, page) : std::vector<RunStyle>{};
            exported_page.runs = export_runs(**text, page.height, styles);
            if (job.document) {
                const auto found = alts.find(index);
                add_pictures(exported_page, *job.document, index, page, display_scale(page),
                             found == alts.end() ? no_alts : found->second, exported);
            }
            out.pages.push_back(std::move(exported_page));
        }
        if (progress && !progress(index + 1, job.pages.size())) return {};
    }
    return out;
}

std::string export_title(const Session& session) {
    const std::optional<std::string>& title = session.structure.inspected.title;
    if (title && !title->empty()) return *title;
    std::string_view name = session.file_name;
    while (name.ends_with(".pdf")) name.remove_suffix(4);
    return std::string(name);
}

std::expected<OfficeExport, EngineError> export_document(const OfficeExportJob& job,
                                                         ExportFormat format,
                                                         const ExportPageProgress& progress) {
    bool stopped = false;
    ExportedPages exported = export_pages(job, [&](std::size_t done, std::size_t total) {
        stopped = progress && !progress(done, total);
        return !stopped;
    });
    if (stopped) return fail(EngineError::Kind::Message, "The export was stopped");
    if (exported.pages.empty() && !job.pages.empty())
        return fail(EngineError::Kind::Message,
                    "No page of the document could be read: " + exported.left_out.back());
    const std::vector<export_::ExportPage>& pages = exported.pages;
    std::expected<export_::Bytes, export_::ExportError> written;
    switch (format) {
        case ExportFormat::Pptx:
            written = export_::export_pptx(pages, job.title);
            break;
        case ExportFormat::Html:
            written = export_::export_html(pages, job.title);
            break;
        case ExportFormat::Rtf:
            written = export_::export_rtf(pages);
            break;
        case ExportFormat::Docx:
            written = export_::export_docx(pages, job.title);
            break;
    }
    if (!written) return fail(EngineError::Kind::Message, written.error().message());
    return OfficeExport{cos::share_bytes(std::move(*written)), std::move(exported.left_out)};
}

}  // namespace ts::engine
