// Loading a font into a page: the text edit open on that page goes on in the
// loaded font as one more step, whichever way the font was chosen and also
// when the load outlives the frame's wait; an edit on another page, or none,
// is left as it is.
#include "ui/editing/loaded_font.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/session_queries.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/file_routes/chosen_file_actions.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/testing/held_edits.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// Read from the machine the tests run on; both tests are skipped where it is missing.
const fs::path kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The chosen-file functions take the purpose as a plain number.
constexpr auto kLoadFont = static_cast<std::uint8_t>(FilePickPurpose::LoadFont);

// The font program as it is on disk, for find_loaded_font to look up in the page. A file that
// cannot be opened gives empty bytes.
cos::Bytes font_bytes() {
    std::ifstream in(kFontFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two pages of text in the active tab.
struct TwoPages {
    // Has to stay ahead of id: members are initialized in the order they are declared, and the
    // initializer of id opens the document in this app's engine.
    App app = default_app();
    DocumentId id = engine::testing::open_in(
        app.documents.engine, engine::testing::shared(engine::testing::text_pages(2)));
    // Both members are ready here, so session() can already look the document up. The tab must be
    // the active one, because the text edit that goes on after a load is sought in the active tab.
    TwoPages() {
        app.documents.tabs.push_back(
            new_tab(id, session_pages(session()), app.documents.default_view));
        app.documents.active_tab = 0;
    }
    // Looked up anew at each call and dereferenced unchecked, so the document has to be open.
    const engine::Session& session() { return *session_of(app.documents, id); }
    std::optional<TextEditSession>& text_edit() {
        return tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit;
    }
    // The in-place editor open on the page's first paragraph.
    void open_text_edit(std::uint64_t page) {
        // Region lists and pages count from 0, so page 1 is the second page. A failed ASSERT only
        // leaves this function; the calling test goes on without an open text edit.
        const std::vector<edit::TextRegion> regions = engine::page_text_regions(session(), page);
        ASSERT_FALSE(regions.empty());
        TextEditSession state;
        state.page = page;
        // Text and baseline are equal, so nothing has been typed: an "Edit text" step that follows
        // comes from the font alone.
        state.text = state.baseline_text = regions[0].text;
        state.region = regions[0];
        state.regions = regions;
        text_edit() = std::move(state);
    }
    std::string notice() const { return app.notice.notice.value_or(""); }
};

TEST(LoadedFont, TheTextEditOnThePageGoesOnInTheLoadedFont) {
    if (!fs::exists(kFontFile)) GTEST_SKIP() << "DejaVu missing";
    const struct {
        const char* what;
        bool installed;  // pressed in the installed-fonts list, else picked with Load font…
        bool long_edit;
    } cases[] = {
        {"picked, the load ending at once", false, false},
        {"picked, the load outliving the frame's wait", false, true},
        {"installed, the load outliving the frame's wait", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new app for each case, so that undo steps and text edits do not carry over.
        TwoPages doc;
        doc.open_text_edit(1);
        const std::size_t steps = doc.session().undo.size();
        // Filled only for the long cases; left empty, it lets the edit run as usual. It is
        // declared after doc and so destroyed before the app it refers to.
        std::optional<testing::HeldEdits> held;
        if (c.long_edit) held.emplace(doc.app);
        if (c.installed) {
            load_font_from_path(area_scope(doc.app), doc.app.notice, 1, kFontFile.string());
        } else {
            apply_chosen_files(chosen_file_targets(doc.app), area_scope(doc.app), kLoadFont, 1, {kFontFile.string()});
        }
        if (held) {
            ASSERT_TRUE(held->running());
            // The name of the font resource is set by the load's follow-up, which has not run
            // while the edit is held.
            EXPECT_FALSE(doc.text_edit()->font_resource) << "the font is not in the page yet";
            held->finish();
        }
        // One step for the load and one for the paragraph committed in the new font. This has to
        // be an ASSERT, since the lines below index both steps.
        ASSERT_EQ(doc.session().undo.size(), steps + 2) << doc.notice();
        EXPECT_EQ(doc.session().undo[steps].label.text, "Load document font");
        EXPECT_EQ(doc.session().undo[steps + 1].label.text, "Edit text");
        ASSERT_TRUE(doc.text_edit());
        const std::optional<std::string> loaded =
            find_loaded_font(*doc.session().document, 1, font_bytes());
        ASSERT_TRUE(loaded);
        // The session must name the font as the page itself lists it, found again here by the
        // bytes of its program.
        EXPECT_EQ(doc.text_edit()->font_resource, loaded);
        EXPECT_TRUE(doc.text_edit()->saved) << "the paragraph was written in it";
    }
}

TEST(LoadedFont, ATextEditOnAnotherPageOrNoneIsLeftAsItIs) {
    if (!fs::exists(kFontFile)) GTEST_SKIP() << "DejaVu missing";
    // The font goes into page 1 in both rounds: first with the text edit open on page 0, then with
    // none open.
    for (const std::optional<std::uint64_t> edited_page :
         {std::optional<std::uint64_t>{0}, std::optional<std::uint64_t>{}}) {
        // This tests whether a page is given, not its number, so page 0 counts as an edit being
        // open.
        SCOPED_TRACE(edited_page ? "an edit on another page" : "no edit open");
        TwoPages doc;
        if (edited_page) doc.open_text_edit(*edited_page);
        const std::size_t steps = doc.session().undo.size();
        testing::HeldEdits held(doc.app);
        load_font_from_path(area_scope(doc.app), doc.app.notice, 1, kFontFile.string());
        held.finish();
        // Just the load: its follow-up returns early when no text edit is open or when it belongs
        // to another page.
        ASSERT_EQ(doc.session().undo.size(), steps + 1) << doc.notice();
        EXPECT_EQ(doc.session().undo.back().label.text, "Load document font");
        EXPECT_TRUE(find_loaded_font(*doc.session().document, 1, font_bytes()));
        // The load neither opens a text edit nor closes the one on the other page.
        EXPECT_EQ(doc.text_edit().has_value(), edited_page.has_value());
        if (edited_page) {
            EXPECT_FALSE(doc.text_edit()->font_resource);
            EXPECT_FALSE(doc.text_edit()->saved);
        }
    }
}

}  // namespace
}  // namespace ts::ui
