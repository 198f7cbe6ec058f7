/*
 * Checks the lookup against MuPDF itself: a known text must give the very pointer pdf_new_name
 * returns, and a text outside the table must give null.
 */
#include "render/known_names.hpp"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <gtest/gtest.h>

#include <string>

namespace ts::render {
namespace {

TEST(KnownPdfNames, AreTheObjectsMupdfMakesFromTheText) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    ASSERT_NE(ctx, nullptr);
    for (const char* text : {"Type", "MediaBox", "Annots", "ZaDb", "1.2", "Yes"}) {
        pdf_obj* made = pdf_new_name(ctx, text);
        EXPECT_EQ(known_pdf_name(text), made) << text;
        pdf_drop_obj(ctx, made);
    }
    fz_drop_context(ctx);
}

TEST(KnownPdfNames, OtherTextsHaveNone) {
    EXPECT_EQ(known_pdf_name("NotAName"), nullptr);
    EXPECT_EQ(known_pdf_name(""), nullptr);
    EXPECT_EQ(known_pdf_name("Typ"), nullptr);
    // The length of 6 keeps the NUL and the X in the text; a comparison that stopped at the NUL
    // would find Type here.
    EXPECT_EQ(known_pdf_name(std::string("Type\0X", 6)), nullptr);
}

}  // namespace
}  // namespace ts::render
