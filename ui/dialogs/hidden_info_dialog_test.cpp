// Remove hidden information: the scan fills the rows, Remove is enabled
// only while a found kind is ticked, and on a file holding all nine kinds
// the ticked ones leave the saved file while the others stay.
#include "ui/dialogs/hidden_info_dialog.hpp"

#include <gtest/gtest.h>

#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "redact/testing/hidden_information_file.hpp"
#include "ui/dialogs/dialog_outcomes.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/modal_windows.hpp"

namespace ts::ui {
namespace {

using Kind = redact::HiddenInfoKind;

TEST(RemoveHiddenRows, RemoveNeedsATickedKindThatWasFound) {
    struct Case {
        const char* name;
        std::vector<HiddenItem> items;
        bool enabled;
    } cases[] = {
        {"nothing found", {{0, Kind::Metadata, false}, {0, Kind::Bookmarks, false}}, false},
        {"found and ticked", {{3, Kind::Metadata, true}, {0, Kind::Bookmarks, false}}, true},
        {"found, all unticked", {{3, Kind::Metadata, false}, {2, Kind::Bookmarks, false}}, false},
        {"ticked kind has none", {{0, Kind::Metadata, true}, {2, Kind::Bookmarks, false}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_remove_hidden(c.items), c.enabled) << c.name;
}

class RemoveHidden : public ::testing::Test {
  protected:
    void SetUp() override {
        frames.start();
        id = engine::testing::open_in(app.engine,
                                      cos::share_bytes(redact::testing::hidden_information_file()));
        app.tabs.push_back(
            new_tab(id, session_pages(*engine::find_session(app.engine, id)), app.default_view));
        app.active_tab = 0;
    }
    std::vector<HiddenItem>& items() { return app.tool_dialogs.hidden_items; }
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;
};

TEST_F(RemoveHidden, TheScanOpensTheDialogWithEveryFoundKindTicked) {
    scan_hidden_information(app);
    ASSERT_EQ(app.dialog, (DialogKind{Dialog::RemoveHidden, 0}));
    ASSERT_EQ(items().size(), 9u);
    for (const HiddenItem& item : items()) {
        EXPECT_GT(item.count, 0u) << redact::hidden_info_label(item.kind);
        EXPECT_TRUE(item.selected);
    }
    frames.frame();
    frames.frame();
    ASSERT_NE(testing::modal_window(frames, "dialog"), nullptr);
}

TEST_F(RemoveHidden, MetadataAndBookmarksLeaveTheSavedFileTheOtherKindsStay) {
    scan_hidden_information(app);
    for (HiddenItem& item : items())
        item.selected = item.kind == Kind::Metadata || item.kind == Kind::Bookmarks;
    frames.frame();
    frames.frame();
    const std::string remove(tr("Remove")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{remove, true}, {cancel, false}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    EXPECT_FALSE(app.dialog);
    const engine::Session& session = *engine::find_session(app.engine, id);
    ASSERT_FALSE(session.edit_error) << *session.edit_error;
    ASSERT_EQ(session.undo.size(), 1u);
    EXPECT_EQ(session.undo.back().label.text, "Remove hidden information");
    EXPECT_EQ(app.notice.notice, "Removed 5 hidden items. Save to remove them from the file.");

    const auto saved = engine::save_rewritten(app.engine, id);
    ASSERT_TRUE(saved) << saved.error().message();
    EXPECT_QPDF_ACCEPTS(**saved);
    const nlohmann::json objects = redact::testing::qpdf_objects(**saved);
    const nlohmann::json& trailer = objects["trailer"]["value"];
    ASSERT_TRUE(trailer.contains("/Root"));
    const nlohmann::json& catalog = objects["obj:" + trailer["/Root"].get<std::string>()]["value"];
    EXPECT_FALSE(catalog.contains("/Metadata")) << catalog;
    EXPECT_FALSE(catalog.contains("/Outlines")) << catalog;
    EXPECT_TRUE(catalog.contains("/AcroForm")) << "form fields kept";
    EXPECT_TRUE(catalog.contains("/Names")) << "attachments and scripts kept";
    EXPECT_TRUE(catalog.contains("/OCProperties")) << "layers kept";
    EXPECT_TRUE(catalog.contains("/OpenAction")) << "actions kept";
}

TEST_F(RemoveHidden, UntickingEveryFoundKindDisablesRemove) {
    scan_hidden_information(app);
    for (HiddenItem& item : items()) item.selected = false;
    frames.frame();
    frames.frame();
    const std::string remove(tr("Remove")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{remove, true}, {cancel, false}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    EXPECT_TRUE(app.dialog) << "the disabled button does nothing";
    EXPECT_TRUE(engine::find_session(app.engine, id)->undo.empty());
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 1));
    EXPECT_FALSE(app.dialog);
}

}  // namespace
}  // namespace ts::ui
