// The live and formatted text edits rewrite page text through the edit
// executor; their refusals change nothing.
#include <gtest/gtest.h>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/testing/save_oracle.hpp"
#include "edit/paragraphs.hpp"
#include "engine/edit_executor.hpp"
#include "engine/edit_history.hpp"
#include "engine/testing/session_fixtures.hpp"

namespace ts::engine {
namespace {

cos::Document load_text_document(const std::vector<std::uint8_t>& bytes) {
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(bytes)),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    EXPECT_TRUE(document);
    return std::move(*document);
}

std::string first_paragraph(const cos::Document& document, std::size_t page) {
    auto paragraphs = edit::read_paragraphs(document, page);
    EXPECT_TRUE(paragraphs.has_value());
    return paragraphs && !paragraphs->empty() ? paragraphs->front().text : std::string();
}

TEST(TextEdits, LiveAndFormattedEditsReplaceTheText) {
    cos::Document document = load_text_document(testing::text_pages(2));
    EditContext context;
    ASSERT_TRUE(execute_edit(document, edits::EditLiveText{"Second", 1, 0}, context));
    EXPECT_EQ(first_paragraph(document, 1), "Second");
    edit::TextFormat bold;
    bold.bold = true;
    ASSERT_TRUE(execute_edit(document, edits::EditParagraphText{bold, "First", 0, 0}, context));
    EXPECT_EQ(first_paragraph(document, 0), "First");
    const cos::Bytes saved = cos::save_document(document, cos::SaveOptions{}).value();
    EXPECT_EQ(cos::testing::qpdf_check(saved).exit_code, 0);
}

// What the edit says of how it wrote the text lands in the session beside
// the edit: nothing for text the paragraph's own font shows, the font used
// instead for text it cannot show; the next edit's note replaces it.
TEST(TextEdits, TheNoteOfAParagraphEditReachesTheSession) {
    struct Case {
        const char* text;
        std::optional<std::string> note;
    };
    const Case cases[] = {
        {"Plain words", std::nullopt},
        // The page's Helvetica names no encoding: its own has no "é".
        {"Café", "é written in Helvetica: the paragraph's font cannot show it"},
        // No standard font has it: a built-in fallback face draws it.
        {"Ωmega", "Ω written in Inter: the paragraph's font cannot show it"},
        {"Plain again", std::nullopt},
    };
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto applied = apply_to_document(engine, id, edits::EditParagraphText{{}, c.text, 0, 0});
        ASSERT_TRUE(applied) << applied.error().message();
        EXPECT_EQ(find_session(engine, id)->edit_note, c.note);
    }
}

TEST(TextEdits, RefusalsChangeNothing) {
    cos::Document document = load_text_document(testing::text_pages(1));
    EditContext context;
    auto live = execute_edit(document, edits::EditLiveText{"x", 0, 5}, context);
    ASSERT_FALSE(live);
    EXPECT_EQ(live.error().kind(), EngineError::Kind::Edit);
    EXPECT_EQ(live.error().message(), "page 1 has no line 6");
    auto formatted = execute_edit(document, edits::EditParagraphText{{}, "x", 3, 0}, context);
    ASSERT_FALSE(formatted);
    EXPECT_EQ(formatted.error().message(), "page 4 does not exist");
    EXPECT_TRUE(document.changed_objects.empty());
}

}  // namespace
}  // namespace ts::engine
