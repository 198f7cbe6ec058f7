/*
 * Checks the decrypted copy both directly and through the page renderer. A small two-page PDF is
 * built in memory, encrypted with qpdf under various password pairs, and rendered next to its
 * plain form; the pixels must match exactly. The refusals are tested as well, so that a copy
 * appears only for an encrypted file and a password that opens it.
 */
#include "render/clear_copy.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cos/testing/save_oracle.hpp"
#include "render/page_renderer.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::render {
namespace {

using fixtures::make_pdf;
using fixtures::TestPage;

// The fill colour applies to the rectangle alone; the text is set back to black.
TestPage coloured_page(const std::string& colour) {
    TestPage page;
    page.resources = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
    page.content = colour + " rg 10 10 80 40 re f BT /F1 18 Tf 0 0 0 rg 20 70 Td (Secret) Tj ET";
    return page;
}

// Page 0 is blue and page 1 red, so drawing the wrong page shows up as a pixel difference.
cos::Bytes two_coloured_pages() {
    return make_pdf({coloured_page("0 0 1"), coloured_page("1 0 0")});
}

// Without a password the option stays unset, which is a different request from an empty string.
// Each call makes a new renderer, so nothing carries over between draws.
RenderResult draw(const cos::Bytes& bytes, const std::optional<std::string>& password,
                  std::uint64_t page) {
    RenderOptions options;
    if (password) options.password = std::make_shared<const std::string>(*password);
    PageRenderer renderer =
        new_page_renderer(std::make_shared<const cos::Bytes>(bytes), std::move(options));
    return run_render_request(renderer, {page, 0, WholePage{}, 1.0f, false, false});
}

struct Case {
    const char* name;
    const char* encryption;
    std::optional<std::string> password;
};

// AES-256 files with an empty owner password, which MuPDF alone refuses,
// draw as the plain file does, opened with no password or the user's.
TEST(ClearCopy, EncryptedPagesDrawAsThePlainFileDoes) {
    const cos::Bytes plain = two_coloured_pages();
    const Case cases[] = {
        {"empty owner password, none given", "--encrypt user \"\" 256 --allow-insecure --",
         std::nullopt},
        {"empty owner password, the user's given", "--encrypt user \"\" 256 --allow-insecure --",
         "user"},
        {"both empty", "--encrypt \"\" \"\" 256 --", std::nullopt},
        {"both set, the user's given", "--encrypt user owner 256 --", "user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::Bytes encrypted = cos::testing::qpdf_transform(plain, c.encryption);
        for (std::uint64_t page = 0; page < 2; ++page) {
            const RenderResult expected = draw(plain, std::nullopt, page);
            const RenderResult drawn = draw(encrypted, c.password, page);
            // Errors and sizes are asserted first, since comparing pixels means little after
            // either has failed.
            ASSERT_FALSE(drawn.error) << *drawn.error;
            ASSERT_EQ(drawn.width, expected.width);
            ASSERT_EQ(drawn.height, expected.height);
            EXPECT_TRUE(drawn.pixels == expected.pixels) << "page " << page + 1;
        }
    }
}

// The copy is made only where the object layer opens the file with that
// password: a wrong password, a missing one and a plain file get none.
TEST(ClearCopy, NoCopyWithoutTheRightPassword) {
    const cos::Bytes plain = two_coloured_pages();
    const cos::Bytes locked = cos::testing::qpdf_transform(plain, "--encrypt user owner 256 --");
    // Both passwords of the locked file are non-empty, so the empty one fails just as a wrong
    // guess does.
    for (const char* password : {"", "guess"}) {
        SCOPED_TRACE(password);
        EXPECT_FALSE(clear_copy_for_renderer(locked.data(), locked.size(), password));
        EXPECT_TRUE(draw(locked, std::string(password), 0).error);
    }
    // The plain file needs no password, yet gives nothing because there is nothing to decrypt.
    EXPECT_FALSE(clear_copy_for_renderer(plain.data(), plain.size(), ""));
    // The owner password opens the file as well as the user's.
    EXPECT_TRUE(clear_copy_for_renderer(locked.data(), locked.size(), "owner"));
}

}  // namespace
}  // namespace ts::render
