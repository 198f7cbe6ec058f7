#pragma once
// The links MuPDF loads from every page of a PDF held in memory: the page,
// the rectangle in PDF user space, and the address or target page.
extern "C" {
#include <mupdf/fitz.h>
}

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ts::annot::testing {

struct LoadedLink {
    int page = 0;
    std::array<float, 4> rect{};  // x0, y0, x1, y1 with y up, as in the file
    std::string uri;              // the address, or MuPDF's internal form for a page
    int target_page = -1;         // for a link to a page of this document
};

// None when MuPDF cannot open the file. The page's height turns MuPDF's
// top-down rectangles back into user space (the fixtures' boxes start at 0).
inline std::optional<std::vector<LoadedLink>> mupdf_links(const std::vector<std::uint8_t>& pdf) {
    std::optional<std::vector<LoadedLink>> out;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_register_document_handlers(ctx);
    fz_buffer* buffer = nullptr;
    fz_stream* stream = nullptr;
    fz_document* doc = nullptr;
    fz_page* page = nullptr;
    fz_link* links = nullptr;
    fz_var(buffer);
    fz_var(stream);
    fz_var(doc);
    fz_var(page);
    fz_var(links);
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, pdf.data(), pdf.size());
        stream = fz_open_buffer(ctx, buffer);
        doc = fz_open_document_with_stream(ctx, "application/pdf", stream);
        std::vector<LoadedLink> found;
        const int pages = fz_count_pages(ctx, doc);
        for (int p = 0; p < pages; ++p) {
            page = fz_load_page(ctx, doc, p);
            const fz_rect bounds = fz_bound_page(ctx, page);
            links = fz_load_links(ctx, page);
            for (fz_link* l = links; l; l = l->next) {
                LoadedLink link;
                link.page = p;
                link.rect = {l->rect.x0, bounds.y1 - l->rect.y1, l->rect.x1,
                             bounds.y1 - l->rect.y0};
                link.uri = l->uri ? l->uri : "";
                if (l->uri && !fz_is_external_link(ctx, l->uri)) {
                    float x = 0, y = 0;
                    const fz_location at = fz_resolve_link(ctx, doc, l->uri, &x, &y);
                    link.target_page = fz_page_number_from_location(ctx, doc, at);
                }
                found.push_back(std::move(link));
            }
            fz_drop_link(ctx, links);
            links = nullptr;
            fz_drop_page(ctx, page);
            page = nullptr;
        }
        out = std::move(found);
    }
    fz_always(ctx) {
        fz_drop_link(ctx, links);
        fz_drop_page(ctx, page);
        fz_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) { out.reset(); }
    fz_drop_context(ctx);
    return out;
}

}  // namespace ts::annot::testing
