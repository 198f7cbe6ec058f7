#pragma once
// Renders pages, or one appearance form on a page of the form's size, through
// MuPDF, so tests can see where it draws: one grey byte per pixel, top row first.
#include <fmt/format.h>
#include <mupdf/fitz.h>

#include <string>
#include <vector>

#include "cos/writer.hpp"

namespace ts::forms::testing {

struct Rendered {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> grey;
    // Pixels darker than `below` in page units' box [x0, x1) by [y0, y1) (y
    // up from the bottom).
    int dark_in(double x0, double y0, double x1, double y1, double scale, int below = 128) const {
        int count = 0;
        for (int row = 0; row < height; ++row) {
            const double y = (height - row - 0.5) / scale;
            for (int col = 0; col < width; ++col) {
                const double x = (col + 0.5) / scale;
                if (x >= x0 && x < x1 && y >= y0 && y < y1 && grey[row * width + col] < below) {
                    ++count;
                }
            }
        }
        return count;
    }
};

// A page of a PDF file (the first unless told) with its annotations, as
// MuPDF draws it.
inline Rendered render_pdf_page(const std::string& pdf, double scale, int page = 0) {
    Rendered result;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_register_document_handlers(ctx);
    fz_buffer* buffer = fz_new_buffer_from_copied_data(
        ctx, reinterpret_cast<const unsigned char*>(pdf.data()), pdf.size());
    fz_stream* stream = fz_open_buffer(ctx, buffer);
    fz_document* doc = fz_open_document_with_stream(ctx, "application/pdf", stream);
    fz_pixmap* pixmap = fz_new_pixmap_from_page_number(ctx, doc, page, fz_scale(scale, scale),
                                                       fz_device_gray(ctx), 0);
    result.width = fz_pixmap_width(ctx, pixmap);
    result.height = fz_pixmap_height(ctx, pixmap);
    const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    const int stride = fz_pixmap_stride(ctx, pixmap);
    for (int row = 0; row < result.height; ++row) {
        result.grey.insert(result.grey.end(), samples + row * stride,
                           samples + row * stride + result.width);
    }
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_buffer(ctx, buffer);
    fz_drop_context(ctx);
    return result;
}

inline Rendered render_form(const cos::Stream& form, double width, double height, double scale) {
    cos::Bytes object;
    (void)cos::write_indirect_object(4, 0, cos::Object(form), object);
    std::string pdf = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    auto add = [&](std::string body) {
        offsets.push_back(pdf.size());
        pdf += body;
    };
    add("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    add("2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n");
    add(
        fmt::format("3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {} {}] /Resources << "
                    "/XObject << /A 4 0 R >> >> /Contents 5 0 R >>\nendobj\n",
                    width, height));
    add(std::string(object.begin(), object.end()));
    const std::string content = "/A Do\n";
    add(fmt::format("5 0 obj\n<< /Length {} >>\nstream\n{}\nendstream\nendobj\n", content.size(),
                    content));
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 6\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) pdf += fmt::format("{:010} 00000 n \n", offset);
    pdf += fmt::format("trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", xref);

    return render_pdf_page(pdf, scale);
}

}  // namespace ts::forms::testing
