#pragma once
// Small files for the organize tests, written object by object, and the
// independent checks of what the operations write: qpdf must accept the
// saved file, and its page list must show the same order, /Rotate and boxes.
#define POINTERHOLDER_TRANSITION 4
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/full_save.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "organize/page_boxes.hpp"
#include "organize/page_operations.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize::testing {

using Objects = std::vector<std::pair<std::uint32_t, std::string>>;

// The body of a stream object: `entries` without /Length, then the data.
inline std::string stream_text(const std::string& entries, const std::string& data) {
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

inline std::string build_file(const Objects& objects, const std::string& trailer = "/Root 1 0 R") {
    cos::testing::PdfBuilder pdf;
    std::uint32_t size = 1;
    for (const auto& [number, body] : objects) {
        pdf.object(number, body);
        size = std::max(size, number + 1);
    }
    const std::uint64_t xref =
        pdf.table(pdf.all_objects(), "/Size " + std::to_string(size) + " " + trailer);
    pdf.startxref(xref);
    return pdf.str();
}

inline cos::Document open_objects(const Objects& objects,
                                  const std::string& trailer = "/Root 1 0 R") {
    auto document = cos::testing::open_text(build_file(objects, trailer));
    EXPECT_TRUE(document.has_value());
    return document ? std::move(*document) : cos::Document{};
}

// A catalog (1), a root (2) with `root_entries`, and one page per letter
// (3, 4, ...), each marked with /L (letter) and carrying `page_entries`.
inline cos::Document lettered_pages(const std::string& letters,
                                    const std::string& root_entries = "/MediaBox [0 0 612 792]",
                                    const std::string& page_entries = "") {
    Objects objects{{1, "<< /Type /Catalog /Pages 2 0 R >>"}};
    std::string kids;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const std::uint32_t number = static_cast<std::uint32_t>(3 + i);
        kids += std::to_string(number) + " 0 R ";
        objects.emplace_back(number, "<< /Type /Page /Parent 2 0 R /L (" +
                                         std::string(1, letters[i]) + ") " + page_entries + " >>");
    }
    objects.emplace_back(2, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                std::to_string(letters.size()) + " " + root_entries + " >>");
    return open_objects(objects);
}

// Lettered pages (3, 4, ...) with a 10 by 10 box under a catalog with
// `catalog_entries`, and further objects.
inline cos::Document lettered_with(const std::string& letters, const std::string& catalog_entries,
                                   Objects extra = {}) {
    Objects objects{{1, "<< /Type /Catalog /Pages 2 0 R " + catalog_entries + " >>"}};
    std::string kids;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        kids += std::to_string(3 + i) + " 0 R ";
        objects.emplace_back(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /L (" +
                                        letters.substr(i, 1) + ") >>");
    }
    objects.emplace_back(
        2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(letters.size()) + " >>");
    for (auto& object : extra) objects.push_back(std::move(object));
    return open_objects(objects);
}

// The /L marks of the pages in page-list order ("?" for a page without one).
inline std::string page_letters(const cos::Document& document) {
    std::string letters;
    auto pages = collect_page_refs(document);
    if (!pages) return "error: " + pages.error().message();
    for (const PageRef& page : *pages) {
        const cos::Dictionary* dict =
            page.direct ? page.direct.get()
                        : cos::get_object(document, page.reference.number)->as_dict();
        const cos::Object* mark = dict ? cos::dict_get(*dict, "L") : nullptr;
        letters += mark && mark->as_string() ? mark->as_string()->bytes : "?";
    }
    return letters;
}

struct OraclePage {
    std::string letter;
    long long rotate = 0;
    cos::Rect media;
    cos::Rect crop;
    friend bool operator==(const OraclePage&, const OraclePage&) = default;
};

inline void PrintTo(const OraclePage& page, std::ostream* out) {
    *out << page.letter << " rotate " << page.rotate << " media [" << page.media.x0 << " "
         << page.media.y0 << " " << page.media.x1 << " " << page.media.y1 << "] crop ["
         << page.crop.x0 << " " << page.crop.y0 << " " << page.crop.x1 << " " << page.crop.y1
         << "]";
}

inline cos::Rect rect_of(QPDFObjectHandle box) {
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return {r.llx, r.lly, r.urx, r.ury};
}

// The pages as qpdf reads the bytes.
inline std::vector<OraclePage> qpdf_pages(const cos::Bytes& bytes) {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("saved.pdf", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<OraclePage> pages;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        OraclePage entry;
        entry.letter = "?";
        QPDFObjectHandle object = page.getObjectHandle();
        if (object.getKey("/L").isString()) entry.letter = object.getKey("/L").getStringValue();
        QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
        if (rotate.isInteger()) entry.rotate = rotate.getIntValue();
        entry.media = rect_of(page.getMediaBox());
        entry.crop = rect_of(page.getCropBox());
        pages.push_back(entry);
    }
    return pages;
}

// The same, as our own readers see the document.
inline std::vector<OraclePage> our_pages(const cos::Document& document) {
    std::vector<OraclePage> pages;
    auto boxes = read_page_boxes(document);
    auto refs = collect_page_refs(document);
    if (!boxes || !refs) return pages;
    const std::string letters = page_letters(document);
    for (std::size_t i = 0; i < refs->size(); ++i) {
        OraclePage entry;
        entry.letter = letters.substr(i, 1);
        entry.rotate = effective_page_rotation(document, i).value_or(-1);
        entry.media = (*boxes)[i].media;
        entry.crop = (*boxes)[i].crop;
        pages.push_back(entry);
    }
    return pages;
}

// The page count MuPDF finds in the bytes; -1 when it cannot open them.
inline int mupdf_page_count(const cos::Bytes& bytes) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    int count = -1;
    pdf_document* doc = nullptr;
    fz_var(doc);
    fz_try(ctx) {
        fz_stream* stream = fz_open_memory(ctx, bytes.data(), bytes.size());
        fz_try(ctx) { doc = pdf_open_document_with_stream(ctx, stream); }
        fz_always(ctx) { fz_drop_stream(ctx, stream); }
        fz_catch(ctx) { fz_rethrow(ctx); }
        count = pdf_count_pages(ctx, doc);
    }
    fz_always(ctx) { pdf_drop_document(ctx, doc); }
    fz_catch(ctx) { count = -1; }
    fz_drop_context(ctx);
    return count;
}

// What qpdf's JSON report holds under one key ("pagelabels", "outlines").
inline std::string qpdf_json(const cos::Bytes& bytes, const std::string& key) {
    cos::testing::TempFile file(bytes);
    return cos::testing::run_command("qpdf --json --json-key=" + key + " " + file.path().string())
        .output;
}

// Saves the document; qpdf must check the file clean and list the pages as
// we do. Gives the saved bytes.
inline cos::Bytes save_and_compare(const cos::Document& document) {
    auto saved = cos::save_document(document, cos::SaveOptions{});
    EXPECT_TRUE(saved.has_value());
    if (!saved) return {};
    const cos::testing::CommandResult check = cos::testing::qpdf_check(*saved);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_EQ(qpdf_pages(*saved), our_pages(document));
    return *saved;
}

}  // namespace ts::organize::testing
