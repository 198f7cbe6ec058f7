#include "engine/office_export.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/white_space.hpp"
#include "edit/paragraphs.hpp"
#include "edit/text_regions.hpp"
#include "engine/page_display.hpp"
#include "engine/page_pictures.hpp"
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

// Each line of a text region in one style is a run.
void add_text_runs(export_::ExportPage& out, const cos::Document& document, std::size_t index,
                   const PageGeometry& page, double scale) {
    const auto paragraphs = edit::read_paragraphs(document, index);
    if (!paragraphs) return;
    for (const edit::TextRegion& region : edit::build_text_regions(*paragraphs, false)) {
        const std::string font = ascii_lower(region.base_font);
        const bool bold = contains_any(font, {"bold", "black", "heavy"});
        const bool italic = contains_any(font, {"italic", "oblique"});
        std::size_t piece = 0;
        for (const std::vector<std::size_t>& line : region.lines) {
            if (line.empty() || piece + line.size() > region.pieces.size()) break;
            const std::size_t start = region.pieces[piece].start;
            const std::size_t end = region.pieces[piece + line.size() - 1].end;
            piece += line.size();
            const std::string_view text = std::string_view(region.text).substr(start, end - start);
            if (base::trim_white_space(text).empty()) continue;
            const std::optional<DisplayRect> shown =
                shown_rect(page, line_bounds(*paragraphs, line));
            if (!shown) continue;
            export_::ExportRun run;
            run.text = std::string(text);
            run.x0 = shown->x0;
            run.y0 = shown->y0;
            run.x1 = shown->x1;
            run.y1 = shown->y1;
            run.font_size = region.size * scale;
            run.color = {region.colour[0], region.colour[1], region.colour[2]};
            run.rotation = region.rotation - page.rotation;
            run.bold = bold;
            run.italic = italic;
            out.runs.push_back(std::move(run));
        }
    }
}

void add_pictures(export_::ExportPage& out, const cos::Document& document, std::size_t index,
                  const PageGeometry& page, double scale, ExportedPictures& exported) {
    auto placements = edit::find_page_images(document, index);
    if (!placements) return;
    PagePictures pictures =
        page_pictures_for_export(std::move(*placements), document, page, scale, exported);
    while (std::optional<PagePicture> picture = pictures.next()) {
        export_::ExportImage image;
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
    if (session.document) job.document = cos::copy_document(*session.document);
    job.pages = session.structure.inspected.pages;
    job.title = export_title(session);
    return job;
}

std::vector<export_::ExportPage> export_pages(const OfficeExportJob& job,
                                              const ExportPageProgress& progress) {
    std::vector<export_::ExportPage> pages;
    if (!job.document) return pages;
    ExportedPictures exported;
    for (std::size_t index = 0; index < job.pages.size(); ++index) {
        const PageGeometry page = geometry_of(job.pages[index]);
        const double scale = display_scale(page);
        export_::ExportPage out;
        out.width = page.width;
        out.height = page.height;
        add_text_runs(out, *job.document, index, page, scale);
        add_pictures(out, *job.document, index, page, scale, exported);
        pages.push_back(std::move(out));
        if (progress && !progress(index + 1, job.pages.size())) return {};
    }
    return pages;
}

std::string export_title(const Session& session) {
    const std::optional<std::string>& title = session.structure.inspected.title;
    if (title && !title->empty()) return *title;
    std::string_view name = session.file_name;
    while (name.ends_with(".pdf")) name.remove_suffix(4);
    return std::string(name);
}

std::expected<cos::SharedBytes, EngineError> export_document(const OfficeExportJob& job,
                                                             ExportFormat format,
                                                             const ExportPageProgress& progress) {
    bool stopped = false;
    const std::vector<export_::ExportPage> pages =
        export_pages(job, [&](std::size_t done, std::size_t total) {
            stopped = progress && !progress(done, total);
            return !stopped;
        });
    if (stopped) return fail(EngineError::Kind::Message, "The export was stopped");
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
    return cos::share_bytes(std::move(*written));
}

}  // namespace ts::engine
