/*
 * Opens a PDF with MuPDF, walks the widgets of each page, and counts the signed ones and those
 * whose document changed after signing. MuPDF reports errors by long jumps, so the handles are
 * declared before the try block and released in one place after it.
 */
#pragma once
// Test helper: MuPDF's reading of a signed file, the oracle for "the
// document is unchanged since signing" (each signed widget's byte range
// reaches the end of its revision, and later revisions only add).
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <optional>
#include <string>

#include "cos/object.hpp"

namespace ts::sign::testing {

// The counts mean something only when `opened` is true; an unchanged file has signed widgets and
// zero changes.
struct MupdfSignatures {
    bool opened = false;
    int signed_widgets = 0;
    int changed_since_signing = 0;
};

inline MupdfSignatures mupdf_signatures(const cos::Bytes& bytes,
                                        const std::optional<std::string>& password) {
    MupdfSignatures result;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx) return result;
    fz_buffer* buffer = nullptr;
    fz_stream* stream = nullptr;
    pdf_document* doc = nullptr;
    pdf_page* page = nullptr;
    // fz_try rests on setjmp, so without fz_var a local changed inside the block could have a
    // stale value in the cleanup.
    fz_var(buffer);
    fz_var(stream);
    fz_var(doc);
    fz_var(page);
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, bytes.data(), bytes.size());
        stream = fz_open_buffer(ctx, buffer);
        doc = pdf_open_document_with_stream(ctx, stream);
        if (password) pdf_authenticate_password(ctx, doc, password->c_str());
        const int pages = pdf_count_pages(ctx, doc);
        for (int i = 0; i < pages; ++i) {
            page = pdf_load_page(ctx, doc, i);
            for (pdf_annot* w = pdf_first_widget(ctx, page); w; w = pdf_next_widget(ctx, w)) {
                if (pdf_widget_type(ctx, w) != PDF_WIDGET_TYPE_SIGNATURE) continue;
                if (!pdf_widget_is_signed(ctx, w)) continue;
                ++result.signed_widgets;
                // A widget kid's field, which holds /V, is its parent.
                pdf_obj* field = pdf_annot_obj(ctx, w);
                // Climbs through /Parent until a dictionary has its own /V, or the chain ends with
                // null.
                while (field && !pdf_dict_get(ctx, field, PDF_NAME(V))) {
                    field = pdf_dict_get(ctx, field, PDF_NAME(Parent));
                }
                // A signed widget without such a field counts as changed, so the problem shows in
                // the result.
                if (!field || pdf_signature_incremental_change_since_signing(ctx, doc, field)) {
                    ++result.changed_since_signing;
                }
            }
            fz_drop_page(ctx, &page->super);
            // Cleared so that the cleanup below doesn't drop the same page twice.
            page = nullptr;
        }
        // Set last, so an error on any page leaves the file counted as not opened.
        result.opened = true;
    }
    // Runs after success and failure alike; handles never reached are still null, which the drop
    // functions accept.
    fz_always(ctx) {
        fz_drop_page(ctx, page ? &page->super : nullptr);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) { result.opened = false; }
    fz_drop_context(ctx);
    return result;
}

}  // namespace ts::sign::testing
