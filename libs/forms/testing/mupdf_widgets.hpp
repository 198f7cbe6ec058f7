#pragma once
// MuPDF's own reading of a form, as a second opinion in tests: one entry
// per widget that its page lists, with the field's name, type and value.
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>
#include <vector>

namespace ts::forms::testing {

struct MupdfWidget {
    std::string name;
    int type = 0;  // PDF_WIDGET_TYPE_*
    std::string value;
    friend auto operator<=>(const MupdfWidget&, const MupdfWidget&) = default;
};

inline std::vector<MupdfWidget> mupdf_widgets(const std::string& file) {
    std::vector<MupdfWidget> widgets;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream =
        fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    for (int i = 0, n = pdf_count_pages(ctx, doc); i < n; ++i) {
        pdf_page* page = pdf_load_page(ctx, doc, i);
        for (pdf_annot* w = pdf_first_widget(ctx, page); w; w = pdf_next_widget(ctx, w)) {
            pdf_obj* obj = pdf_annot_obj(ctx, w);
            char* name = pdf_field_name(ctx, obj);
            widgets.push_back(
                {name, static_cast<int>(pdf_widget_type(ctx, w)), pdf_field_value(ctx, obj)});
            fz_free(ctx, name);
        }
        fz_drop_page(ctx, &page->super);
    }
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
    return widgets;
}

}  // namespace ts::forms::testing
