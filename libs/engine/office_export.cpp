#include "engine/office_export.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "a11y/figures.hpp"
#include "a11y/struct_tree.hpp"
#include "base/white_space.hpp"
#include "edit/form_images.hpp"
#include "edit/paragraphs.hpp"
#include "edit/text_regions.hpp"
#include "engine/drawn_pages.hpp"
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

// The alternate text of each tagged figure, by its page and the MCIDs of
// its marked content.
using FigureAlts = std::map<std::pair<std::uint64_t, std::int64_t>, std::string>;

FigureAlts figure_alts(const cos::Document& document) {
    FigureAlts alts;
    const std::optional<cos::Dictionary> root = a11y::struct_tree_root(document);
    if (!root) return alts;
    const a11y::RoleMap roles = a11y::role_map(document, *root);
    std::map<cos::Reference, std::uint64_t> page_index;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    for (std::size_t i = 0; i < pages.size(); ++i)
        page_index.emplace(cos::Reference{pages[i].number, pages[i].generation}, i);
    for (const a11y::StructElement& element : a11y::collect_struct_elements(document)) {
        const auto type = cos::dict_get_name(element.dict(), "S");
        if (!type || a11y::resolve_role(document, roles, *type) != "Figure" || !element.page)
            continue;
        const auto page = page_index.find(*element.page);
        const std::optional<std::string> alt = a11y::alt_text(document, element.dict());
        if (page == page_index.end() || !alt || base::trim_white_space(*alt).empty()) continue;
        for (const std::int64_t mcid : a11y::element_mcids(element.dict()))
            alts.emplace(std::pair(page->second, mcid), *alt);
    }
    return alts;
}

void add_pictures(export_::ExportPage& out, const cos::Document& document, std::size_t index,
                  const PageGeometry& page, double scale, const FigureAlts& alts,
                  ExportedPictures& exported) {
    auto placements = edit::find_page_images_in_forms(document, index);
    if (!placements) return;
    PagePictures pictures =
        page_pictures_for_export(std::move(*placements), document, page, scale, exported);
    while (std::optional<PagePicture> picture = pictures.next()) {
        export_::ExportImage image;
        if (picture->mcid) {
            const auto alt = alts.find({index, *picture->mcid});
            if (alt != alts.end()) image.alt = alt->second;
        }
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
    job.file_bytes = drawn_bytes(session);
    job.password = session.password;
    if (session.document) job.document = cos::copy_document(*session.document);
    job.pages = session.structure.inspected.pages;
    job.title = export_title(session);
    return job;
}

ExportedPages export_pages(const OfficeExportJob& job, const ExportPageProgress& progress) {
    ExportedPages out;
    if (!job.document) out.left_out.push_back("pictures: the document opens view-only");
    const FigureAlts alts = job.document ? figure_alts(*job.document) : FigureAlts{};
    render::PageRenderer renderer = page_text_renderer(job.file_bytes, job.password);
    ExportedPictures exported;
    for (std::size_t index = 0; index < job.pages.size(); ++index) {
        const PageGeometry page = geometry_of(job.pages[index]);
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
            if (job.document)
                add_pictures(exported_page, *job.document, index, page, display_scale(page), alts,
                             exported);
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
