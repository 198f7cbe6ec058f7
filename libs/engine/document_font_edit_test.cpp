// The "Load document font" edit embeds a font file into a page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/edit_executor.hpp"
#include "engine/testing/session_fixtures.hpp"

namespace ts::engine {
namespace {

// The embedding test skips itself where this file is absent, so the suite still passes on a
// machine without the font.
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

cos::Document load_font_document(const std::vector<std::uint8_t>& bytes) {
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(bytes)),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    EXPECT_TRUE(document);
    return std::move(*document);
}

// Goes from the page to /Resources to /Font, resolving each so that direct and indirect
// dictionaries both work. A missing link gives 0 instead of a failure, but a document without
// pages throws at `at(0)`.
std::size_t page_font_count(const cos::Document& document) {
    const cos::PageEntry page = cos::collect_pages(document).at(0);
    const cos::Object* resources = cos::dict_get(page.dict, "Resources");
    const auto dict = resources ? cos::resolve_dict(document, *resources) : std::nullopt;
    const cos::Object* fonts = dict ? cos::dict_get(*dict, "Font") : nullptr;
    const auto font_dict = fonts ? cos::resolve_dict(document, *fonts) : std::nullopt;
    return font_dict ? font_dict->size() : 0;
}

TEST(DocumentFontEdit, EmbedsTheFontIntoThePage) {
    if (!std::filesystem::exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu missing";
    std::ifstream file(kDejaVuSans, std::ios::binary);
    cos::Bytes bytes{std::istreambuf_iterator<char>(file), {}};
    cos::Document document = load_font_document(testing::text_pages(1));
    // The fixture page may list fonts of its own, so the test compares against this count and not
    // against 1.
    const std::size_t before = page_font_count(document);
    EditContext context;
    ASSERT_TRUE(execute_edit(
        document, edits::LoadDocumentFont{cos::share_bytes(std::move(bytes)), 0}, context));
    EXPECT_EQ(page_font_count(document), before + 1);
    // A full save followed by qpdf checks the file structure as well as the objects in memory;
    // exit code 0 means neither errors nor warnings.
    const cos::Bytes saved = cos::save_document(document, cos::SaveOptions{}).value();
    EXPECT_EQ(cos::testing::qpdf_check(saved).exit_code, 0);
}

TEST(DocumentFontEdit, RefusalsChangeNothing) {
    cos::Document document = load_font_document(testing::text_pages(1));
    EditContext context;
    // Two inputs that give no font: bytes in no font format, and an empty handle that the executor
    // turns into an empty span.
    for (const auto& font : {testing::shared(std::string("not a font")), cos::SharedBytes{}}) {
        auto refused = execute_edit(document, edits::LoadDocumentFont{font, 0}, context);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().kind(), EngineError::Kind::Edit);
        EXPECT_FALSE(refused.error().message().empty());
    }
    // Both refusals ran on this one document, so an empty list shows that neither left a changed
    // object behind.
    EXPECT_TRUE(document.changed_objects.empty());
}

}  // namespace
}  // namespace ts::engine
