#include "ui/editing/region_editor.hpp"

#include <gtest/gtest.h>

#include "ui/command_rules/availability.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/text_regions_step.hpp"
#include "ui/testing/one_page_app.hpp"

namespace ts::ui {
namespace {

// What the edit said of how it wrote the text is the notice once it has
// landed; an edit that says nothing leaves the notice alone.
TEST(RegionEditor, TheNoteOfTheEditBecomesTheNotice) {
    struct Case {
        const char* text;
        std::optional<std::string> notice;
    };
    const Case cases[] = {
        // The page's Helvetica names no encoding: its own has no "é".
        {"Café", "Text edited, é written in Helvetica: the paragraph's font cannot show it."},
        {"Plain", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing::OnePageApp doc;
        App& app = doc.app;
        DocumentTab& tab = app.documents.tabs[0];
        cached_text_regions_of(tab, *active_session(doc.app.documents), 0);
        open_region_editor(tab, 0, 0);
        ASSERT_TRUE(tool_record<EditingTabRecord>(tab).text_edit);
        tool_record<EditingTabRecord>(tab).text_edit->text = c.text;
        const std::uint64_t before = active_session(doc.app.documents)->edit_count;
        ASSERT_TRUE(commit_region_edit(edit_scope(app), 0));
        EXPECT_EQ(active_session(doc.app.documents)->edit_count, before + 1);
        EXPECT_EQ(app.notice.notice, c.notice);
    }
}

}  // namespace
}  // namespace ts::ui
