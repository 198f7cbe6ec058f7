/*
 * Holds each error kind's wording and the filling of translated templates to exact strings, so a
 * change of one character shows.
 */
#include "print/print_error.hpp"

#include <gtest/gtest.h>

namespace ts::print {
namespace {

TEST(PrintError, FixedTexts) {
    const struct {
        PrintError error;
        std::string_view text;
    } cases[] = {
        {{NoPages{}}, "there are no pages to print"},
        {{PageOutOfRange{11, 10}}, "page 11 is out of range (1\u201310)"},
        {{NotAPage{"x"}}, "x is not a page number or label"},
        {{InvalidLayout{"the sheet is too small"}}, "the sheet is too small"},
        {{Printer{"no printer: nothing was sent"}}, "no printer: nothing was sent"},
        {{Pdf{cos::PdfError::wrong_password()}}, cos::PdfError::wrong_password().message()},
    };
    // The free function and the member have to give the same text, so both are checked against it.
    for (const auto& c : cases) {
        EXPECT_EQ(print_error_text(c.error), c.text);
        EXPECT_EQ(c.error.message(), c.text);
    }
}

TEST(PrintError, MessageFillsTheTranslatedTemplate) {
    // A translation may move and repeat placeholders; unknown keys and a lone
    // brace stay as written.
    const Translate translate = [](std::string_view english) -> std::string {
        if (english == "page {n} is out of range (1\u2013{count})") return "{count}: {n} {n} {x} {";
        return std::string(english);
    };
    EXPECT_EQ(print_error_message({PageOutOfRange{0, 7}}, translate), "7: 0 0 {x} {");
    // The page text is itself a placeholder. Text that has been filled in is not searched again,
    // so "{n}" comes out as typed.
    EXPECT_EQ(print_error_message({NotAPage{"{n}"}}, translate), "{n} is not a page number or label");
    EXPECT_EQ(print_error_message({NoPages{}}, translate), "there are no pages to print");
    // Other errors are never translated.
    const Translate shout = [](std::string_view) { return std::string("TRANSLATED"); };
    EXPECT_EQ(print_error_message({Printer{"offline"}}, shout), "offline");
    // The no-pages text is one of the translated ones and has no placeholder, so the translation
    // is shown whole.
    EXPECT_EQ(print_error_message({NoPages{}}, shout), "TRANSLATED");
}

}  // namespace
}  // namespace ts::print
