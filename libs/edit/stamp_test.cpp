/*
 * Stamps content onto pages of small generated PDFs, then checks the order of the layers, the
 * fonts added to the page and the refusal of a page index past the end. Layers are read back as
 * mark and text pairs, which pins the exact bytes of the wrapping. One case also saves the
 * document, so that separate PDF readers can check it and extract its text.
 */
#include "edit/stamp.hpp"

#include <gtest/gtest.h>

#include "cos/testing/save_oracle.hpp"
#include "edit/layer_marker.hpp"
#include "edit/page_layers.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/mupdf_pages.hpp"

namespace ts::edit {
namespace {

using testing::contents_of;
using testing::decoded;

cos::Bytes stamp_bytes(std::string_view text) { return cos::Bytes(text.begin(), text.end()); }

// Reads the first page only; a stream without a mark shows as "-", which tells the page's own
// content from wraps and stamps.
std::vector<std::string> stamp_layers(const cos::Document& document) {
    std::vector<std::string> out;
    for (const cos::Object& element : contents_of(document, 0)) {
        out.push_back(read_stream_mark(document, element).value_or("-") + ":" +
                      decoded(document, element));
    }
    return out;
}

// Takes Resources and Font as direct dictionaries and dereferences both unchecked, so the page
// must already carry a font dictionary.
cos::Dictionary fonts_of(const cos::Dictionary& page) {
    return *cos::dict_get(*cos::dict_get(page, "Resources")->as_dict(), "Font")->as_dict();
}

TEST(StampPageContent, WrapsWhatThePageLeavesAndStampsInOrder) {
    // The page leaves a transformation in force.
    cos::Document document = testing::pages_document(1, "q 0.1 0 0 0.1 0 0 cm");
    const std::string ocr = "/OCR BMC BT 3 Tr /TSHelv 40 Tf 1 0 0 1 100 700 Tm (Invoice) Tj ET EMC";
    ASSERT_TRUE(stamp_page_content(document, 0, "OCR", stamp_bytes(ocr)));
    ASSERT_TRUE(stamp_page_content(document, 0, "OCR", stamp_bytes(ocr)));
    // The page's content opens a q it never closes, so the wrap after it needs two Q: one for that
    // and one for the q placed in front. The second call wraps the first stamp, which is balanced
    // and needs one Q; the last stamp stays unwrapped.
    EXPECT_EQ(stamp_layers(document),
              (std::vector<std::string>{"Wrap:q %Tessolan\n", "-:q 0.1 0 0 0.1 0 0 cm",
                                        "Wrap:\nQ\nQ %Tessolan\n", "Wrap:q %Tessolan\n",
                                        "OCR:" + ocr, "Wrap:\nQ %Tessolan\n", "OCR:" + ocr}));
    const cos::Dictionary fonts = fonts_of(cos::collect_pages(document)[0].dict);
    EXPECT_TRUE(cos::dict_get(fonts, "TSHelv"));
    EXPECT_FALSE(cos::dict_get(fonts, "TSCour"));
    // The invisible text is found where it was placed, in default space.
    const cos::Bytes file = testing::saved_bytes(document);
    EXPECT_EQ(cos::testing::qpdf_check(file).exit_code, 0);
    EXPECT_NE(testing::mupdf_page_text(file, 0).find("Invoice"), std::string::npos);
}

TEST(StampPageContent, NamesTheFontsItsContentUses) {
    cos::Document document = testing::pages_document(2);
    ASSERT_TRUE(stamp_page_content(document, 1, "Redaction", stamp_bytes("q BT /TSCour 9 Tf ET Q")));
    const cos::Dictionary fonts = fonts_of(cos::collect_pages(document)[1].dict);
    EXPECT_EQ(cos::dict_get_name(*cos::dict_get(fonts, "TSCour")->as_dict(), "BaseFont"),
              "Courier");
    EXPECT_TRUE(cos::dict_get(fonts, "TSHelv"));
    // Not a decoration: removing every kind leaves it.
    const std::vector<std::uint64_t> pages{1};
    for (auto kind :
         {DecorationKind::HeaderFooter, DecorationKind::Watermark, DecorationKind::Background}) {
        EXPECT_EQ(remove_page_decorations(document, pages, kind), 0u);
    }
}

TEST(StampPageContent, RefusesAPagePastTheEnd) {
    cos::Document document = testing::pages_document(2);
    const auto result = stamp_page_content(document, 2, "OCR", stamp_bytes("q Q"));
    ASSERT_FALSE(result);
    // Page indexes count from 0 and the message from 1, so index 2 reads as page 3.
    EXPECT_EQ(result.error().message(), "page 3 does not exist");
    EXPECT_TRUE(document.changed_objects.empty());
}

}  // namespace
}  // namespace ts::edit
