// Remove hidden information: the scan runs on a worker while frames go on
// and then fills the rows (none for a document that can't be edited),
// Remove is enabled only while a found kind is ticked, and on a file holding
// all nine kinds the ticked ones leave the saved file while the others stay.
#include "ui/dialogs/hidden_info_dialog.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <thread>

#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "redact/testing/hidden_information_file.hpp"
#include "ui/dialogs/dialog_outcomes.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/worker_gate.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using Kind = redact::HiddenInfoKind;

// The bottom of the glyphs drawn in one colour in the frame's window: the
// texts compared have no descenders, so it is their baseline's height.
float glyph_bottom(ImU32 colour) {
    // A colour that was not drawn leaves this value, which callers can tell from any real
    // position.
    float bottom = -FLT_MAX;
    // Screen y grows downwards, so the largest y is the lowest point of the glyphs.
    for (const ImDrawVert& vertex : ImGui::GetCurrentWindow()->DrawList->VtxBuffer)
        if (vertex.col == colour) bottom = std::max(bottom, vertex.pos.y);
    return bottom;
}

TEST(RemoveHiddenRows, TheCountStandsOnTheLineOfItsLabel) {
    testing::WidgetFrame ui;
    const ThemePalette& palette = light_palette();
    // Covers both texts at the right end: "None found" for 0 and a number for 3.
    for (const std::uint64_t count : {std::uint64_t{0}, std::uint64_t{3}}) {
        HiddenItem item{count, Kind::Metadata, false};  // no check mark among the glyphs
        float label = 0.0f, shown = 0.0f;
        ui.frame([&] {
            // Passed as true even for a count of 0: a disabled row is drawn with a lower alpha,
            // and the exact colour match would find nothing.
            hidden_item_row(true, item, palette);
            label = glyph_bottom(to_imgui(palette.text_primary));
            shown = glyph_bottom(to_imgui(palette.text_secondary));
        });
        // Without this check two colours that were both missing would compare as equal and pass.
        ASSERT_GT(shown, -FLT_MAX);
        EXPECT_NEAR(shown, label, 0.5f) << count;
    }
}

// The last case is the subtle one: the total is 2, but the ticked kind has 0, so Remove stays
// disabled.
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

// Drives the whole app through frames with one open document, so that scanning, drawing and
// clicking take the same path as for a user.
class RemoveHidden : public ::testing::Test {
  protected:
    void SetUp() override {
        frames.start();
        id = engine::testing::open_in(app.documents.engine,
                                      cos::share_bytes(redact::testing::hidden_information_file()));
        // The scan finds its document through the active tab, so opening the session alone would
        // not be enough.
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                    app.documents.default_view));
        app.documents.active_tab = 0;
    }
    // These are the rows the dialog itself draws; ticks changed here show in the next frame.
    std::vector<HiddenItem>& items() { return app.dialogs.tool_dialogs.hidden_items; }
    HiddenScan& scan() { return app.dialogs.tool_dialogs.hidden_scan; }
    // Frames until the worker has answered (at most 60 s).
    bool scan_answered() {
        // A worker that hangs fails the test instead of blocking the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The worker is cleared by the dialog's own polling during a frame, so the dialog must be
        // open for this loop to end. Without a worker the answer is true at once.
        while (scan().worker) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void scanned() {
        scan_hidden_information(app.documents, app.dialogs, app.requests, app.gui_context);
        // A failed ASSERT leaves just this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(scan_answered());
    }
    // The dialog's text as one frame draws it (the second frame of the
    // probe window: a new window lays out unseen on its first).
    std::string dialog_text() {
        std::string text;
        // Each pass overwrites the text, so the second frame's is returned. Drawing the body polls
        // the scan as well, so a waiting answer may be taken here.
        for (int i = 0; i < 2; ++i)
            frames.shell.frame([&](ShellContext& context) {
                ImGui::Begin("probe");
                text = logged_text([&] {
                    DialogOutcome outcome = fresh_outcome(DialogKind{Dialog::RemoveHidden, 0});
                    remove_hidden_body(scan(), items(), outcome, theme_palette(context.imgui()));
                });
                ImGui::End();
            });
        return text;
    }
    // Must stay above the reference below, which is bound to a member of it during construction.
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;
};

TEST_F(RemoveHidden, TheScanOpensTheDialogWithEveryFoundKindTicked) {
    scanned();
    ASSERT_EQ(app.requests.dialog, (DialogKind{Dialog::RemoveHidden, 0}));
    // The test file holds all nine kinds, so no row may show a count of 0 here.
    ASSERT_EQ(items().size(), 9u);
    for (const HiddenItem& item : items()) {
        EXPECT_GT(item.count, 0u) << redact::hidden_info_label(item.kind);
        EXPECT_TRUE(item.selected);
    }
    frames.frame();
    frames.frame();
    ASSERT_NE(testing::modal_window(frames, "dialog"), nullptr);
}

TEST_F(RemoveHidden, ADocumentThatCantBeEditedOpensTheDialogWithAnEmptyList) {
    engine::Session& session = *engine::find_session(app.documents.engine, id);
    // The session stays but has no document to edit, which leads past the opening of the dialog
    // and out before a worker is made.
    session.document.reset();
    session.edit_error = "the document is view-only";
    scan_hidden_information(app.documents, app.dialogs, app.requests, app.gui_context);
    EXPECT_EQ(app.requests.dialog, (DialogKind{Dialog::RemoveHidden, 0}));
    EXPECT_FALSE(scan().worker);
    EXPECT_TRUE(items().empty());
    frames.frame();
    frames.frame();
    ASSERT_NE(testing::modal_window(frames, "dialog"), nullptr);
    // Rows with a count of 0 would show this text, so its absence proves that there are no rows at
    // all.
    EXPECT_EQ(dialog_text().find(std::string(tr("None found"))), std::string::npos);
}

TEST_F(RemoveHidden, MetadataAndBookmarksLeaveTheSavedFileTheOtherKindsStay) {
    scanned();
    // Leaves two of the nine kinds ticked.
    for (HiddenItem& item : items())
        item.selected = item.kind == Kind::Metadata || item.kind == Kind::Bookmarks;
    // The dialog has to be laid out before its buttons have places to click.
    frames.frame();
    frames.frame();
    const std::string remove(tr("Remove")), cancel(tr("Cancel"));
    // Same labels in the same order as in the dialog, since the place of the button is worked out
    // from them; index 0 is Remove.
    const RowButton buttons[] = {{remove, true}, {cancel, false}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    EXPECT_FALSE(app.requests.dialog);
    const engine::Session& session = *engine::find_session(app.documents.engine, id);
    ASSERT_FALSE(session.edit_error) << *session.edit_error;
    // Both kinds leave in one edit, so a single undo brings them back together.
    ASSERT_EQ(session.undo.size(), 1u);
    EXPECT_EQ(session.undo.back().label.text, "Remove hidden information");
    // Two kinds were ticked but 5 items are reported: the notice adds up the counts of the ticked
    // rows.
    EXPECT_EQ(app.notice.notice, "Removed 5 hidden items. Save to remove them from the file.");

    const auto saved = engine::save_rewritten(app.documents.engine, id);
    ASSERT_TRUE(saved) << saved.error().message();
    EXPECT_QPDF_ACCEPTS(**saved);
    const nlohmann::json objects = redact::testing::qpdf_objects(**saved);
    const nlohmann::json& trailer = objects["trailer"]["value"];
    // Checked before the lookup below, as reading a missing key of a const JSON object is
    // undefined.
    ASSERT_TRUE(trailer.contains("/Root"));
    // The trailer names the catalog by reference, such as "1 0 R", and qpdf lists that object
    // under "obj:1 0 R".
    const nlohmann::json& catalog = objects["obj:" + trailer["/Root"].get<std::string>()]["value"];
    EXPECT_FALSE(catalog.contains("/Metadata")) << catalog;
    // Bookmarks are stored under the catalog's Outlines key.
    EXPECT_FALSE(catalog.contains("/Outlines")) << catalog;
    EXPECT_TRUE(catalog.contains("/AcroForm")) << "form fields kept";
    EXPECT_TRUE(catalog.contains("/Names")) << "attachments and scripts kept";
    EXPECT_TRUE(catalog.contains("/OCProperties")) << "layers kept";
    EXPECT_TRUE(catalog.contains("/OpenAction")) << "actions kept";
}

TEST_F(RemoveHidden, UntickingEveryFoundKindDisablesRemove) {
    scanned();
    // The counts stay above 0, so it is the missing ticks alone that disable the button.
    for (HiddenItem& item : items()) item.selected = false;
    frames.frame();
    frames.frame();
    const std::string remove(tr("Remove")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{remove, true}, {cancel, false}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    EXPECT_TRUE(app.requests.dialog) << "the disabled button does nothing";
    EXPECT_TRUE(engine::find_session(app.documents.engine, id)->undo.empty());
    // Cancel does respond to a click placed the same way, which shows that the first click failed
    // because Remove was disabled.
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 1));
    EXPECT_FALSE(app.requests.dialog);
}

TEST_F(RemoveHidden, TheScanRunsOffTheInterfaceThreadWhileFramesGoOn) {
    // Shared, because the copy of the body on the worker keeps using the gate.
    const auto gate = std::make_shared<WorkerGate>();
    scan().body = [gate](const cos::Document& document) {
        gate->pass();
        return redact::find_hidden_information(document);
    };
    // Opens the gate even when an assertion leaves the test early; otherwise joining the blocked
    // worker would hang.
    const ReleaseAtEnd release_at_end{*gate};
    scan_hidden_information(app.documents, app.dialogs, app.requests, app.gui_context);
    ASSERT_EQ(app.requests.dialog, (DialogKind{Dialog::RemoveHidden, 0}))
        << "the dialog opens at once";
    ASSERT_TRUE(scan().worker);
    // The worker is held at the gate, so these frames could not finish if drawing waited for the
    // scan.
    for (int i = 0; i < 5; ++i) frames.frame();
    const std::string scanning = dialog_text();
    EXPECT_NE(scanning.find("Scanning the document"), std::string::npos) << scanning;
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(scan().worker) << "still waiting for the gate";
    const auto worker = gate->reached_by(std::chrono::seconds(60));
    ASSERT_TRUE(worker);
    EXPECT_NE(*worker, std::this_thread::get_id());
    // Read before the gate opens, so the repaint asked for after the answer must raise it.
    const std::uint64_t repaints = frames.shell.context().repaint_requests();
    gate->release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Draws no frames while waiting, so the answer stays in the channel until the next step
    // collects it.
    while (frames.shell.context().repaint_requests() == repaints &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(frames.shell.context().repaint_requests(), repaints) << "the answer asks for a frame";
    ASSERT_TRUE(scan_answered());
    ASSERT_EQ(items().size(), 9u);
    const std::string found = dialog_text();
    EXPECT_EQ(found.find("Scanning the document"), std::string::npos) << found;
    EXPECT_NE(found.find(std::string(tr(redact::hidden_info_label(Kind::Metadata)))),
              std::string::npos)
        << found;
}

TEST_F(RemoveHidden, ClosingMidScanAndScanningAgainShowsTheNewAnswer) {
    const auto gate = std::make_shared<WorkerGate>();
    scan().body = [gate](const cos::Document&) {
        gate->pass();
        // A single row that differs plainly from the real result: if this answer slipped through,
        // there would be 1 row instead of 9.
        return HiddenScanAnswer{{Kind::Metadata, 7}};
    };
    scan_hidden_information(app.documents, app.dialogs, app.requests, app.gui_context);
    app.requests.dialog.reset();
    frames.frame();
    // Must come before the second scan, which joins the first worker and would wait for good at a
    // closed gate.
    gate->release();
    // The first worker runs its own copy of the gated body, so replacing it here affects just the
    // next scan.
    scan().body = redact::find_hidden_information;
    scanned();
    ASSERT_EQ(items().size(), 9u) << "the first scan's answer went with it";
}

}  // namespace
}  // namespace ts::ui
