/*
 * Pins the exact wording of open errors, read through the free function that forwards to
 * message().
 */
#include "render/pdf_open_error.hpp"

#include <gtest/gtest.h>

namespace ts::render {
namespace {

TEST(PdfOpenError, Texts) {
    EXPECT_EQ(pdf_open_error_text(PdfOpenError::not_readable("no header")),
              "the file is not a readable PDF: no header");
    // Nothing is trimmed: an empty detail leaves the colon and the space after it.
    EXPECT_EQ(pdf_open_error_text(PdfOpenError::not_readable("")),
              "the file is not a readable PDF: ");
    EXPECT_EQ(pdf_open_error_text(PdfOpenError::password_needed()),
              "the document is protected by a password");
    EXPECT_EQ(pdf_open_error_text(PdfOpenError::wrong_password()), "the password is incorrect");
    EXPECT_EQ(pdf_open_error_text(PdfOpenError::other("object 4 is missing")),
              "object 4 is missing");
    // This kind has no prefix, so empty text stays empty.
    EXPECT_EQ(pdf_open_error_text(PdfOpenError::other("")), "");
}

}  // namespace
}  // namespace ts::render
