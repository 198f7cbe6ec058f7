/*
 * Draws the document tab row in real ImGui frames under simulated mouse input and checks what ends
 * up in the app's documents, combine state and requests. The fixture's frame() draws the row once
 * and passes its tab action straight to run_tab_action, so a click made of several frames has
 * already changed the app when it returns. Click positions are computed from tab titles and the
 * spacing rules, not read back from the drawn row. The tests after the fixture's own call the
 * choice, menu and reopening functions directly, without drawing.
 */
#include "ui/chrome/tab_row.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/document_files/tab_action_run.hpp"
#include "ui/chrome/tab_actions.hpp"
#include "ui/chrome/tab_strip.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/memory.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

// One app and one input record last through a test, so each frame continues from the state the
// previous one left. drag_pointer holds what the latest frame returned and is overwritten by the
// next.
class TabRow : public ::testing::Test {
  protected:
    WidgetFrame ui;
    App app = default_app();
    TabRowInput input;
    std::optional<float> drag_pointer;

    // Puts a session into the engine directly, so no file is read and the path serves only as a
    // name. The tab is appended and active_tab is left alone; a test that needs an active tab sets
    // it or clicks.
    DocumentId add(const std::string& name, bool dirty = false) {
        engine::Session session;
        session.file_name = name;
        session.file_path = "/nowhere/" + name;
        session.dirty = dirty;
        const DocumentId id = engine::add_session(app.documents.engine, std::move(session));
        app.documents.tabs.push_back(new_tab(id, {}, app.documents.default_view));
        return id;
    }
    void frame() {
        ui.frame([&] {
            drag_pointer = document_tab_list(
                app.documents, app.combine, light_palette(), input, [&](const TabAction& action) {
                    // The action runs inside the row's callback, while the frame is still being
                    // drawn, so the tab list can shrink before document_tab_list returns.
                    run_tab_action(area_scope(app), app.chrome, action);
                });
        });
    }
    // The tab rectangles as the row lays them out: from the window's
    // padding, 4 apart, as tall as the window leaves.
    ImRect tab_rect(std::size_t i) {
        // Uses natural widths, which holds because input.max_tab_width stays unset here. Tab `i`
        // and those before it must have a title, as each is dereferenced. The vertical centre is
        // (6 + 594) / 2 = 300.
        float x = 6.0f;
        for (std::size_t j = 0; j < i; ++j) x += tab_width(*tab_title(app.documents, j)) + 4.0f;
        return ImRect(x, 6.0f, x + tab_width(*tab_title(app.documents, i)), 594.0f);
    }
    // One call is one frame. ImGui numbers the buttons 0 left, 1 right and 2 middle, and a button
    // stays down in the io state until a later call releases it.
    void mouse(ImVec2 at, int button, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[button] = down;
        frame();
    }
    // ImGui sees a press as a change from up to down between frames. The first frame therefore
    // only moves the pointer with the button up, and press and release each get a frame of their
    // own.
    void click(ImVec2 at, int button = 0) {
        mouse(at, button, false);
        mouse(at, button, true);
        mouse(at, button, false);
    }
    std::vector<DocumentId> order() const {
        std::vector<DocumentId> ids;
        for (const DocumentTab& tab : app.documents.tabs) ids.push_back(tab.document_id);
        return ids;
    }
};

TEST_F(TabRow, ClickActivatesAndMiddleClickCloses) {
    const DocumentId a = add("a.pdf");
    add("b.pdf");
    const DocumentId c = add("c.pdf");
    frame();
    click(tab_rect(1).GetCenter());
    EXPECT_EQ(app.documents.active_tab, std::optional<std::size_t>(1));
    // Button 2 is the middle one. Closing b leaves a and c in their order and records b's path for
    // reopening.
    click(tab_rect(1).GetCenter(), 2);
    EXPECT_EQ(order(), (std::vector<DocumentId>{a, c}));
    EXPECT_EQ(app.documents.closed_tabs, (std::vector<std::string>{"/nowhere/b.pdf"}));
}

TEST_F(TabRow, ClosingATabDropsWhatTheToolkitKeptForIt) {
    add("a.pdf");
    const DocumentId b = add("b.pdf");
    const DocumentId c = add("c.pdf");
    const auto entries_of = [&](DocumentId document) {
        const ImGuiID scope = document_tab_scope(document);
        std::size_t count = 0;
        // Entries are counted by the scope they were stored under, which is how one tab's entries
        // are told from another's.
        for (const auto& [id, entry] : context_memory(ImGui::GetCurrentContext()).values)
            count += entry.scope == scope;
        return count;
    };
    frame();
    click(tab_rect(1).GetCenter());  // hover and press animations of b
    // Both tabs must own entries beforehand, or the zero expected for b later would prove nothing.
    // Those of c must outlast the close, which shows that only b's scope is dropped.
    ASSERT_GT(entries_of(b), 0u);
    ASSERT_GT(entries_of(c), 0u);
    close_tab(area_scope(app), 1);
    frame();
    EXPECT_EQ(entries_of(b), 0u) << "gone at the next frame, not after the unseen frames";
    EXPECT_GT(entries_of(c), 0u);
}

TEST_F(TabRow, CloseButtonClosesSavedTabAndAsksForUnsavedOne) {
    add("saved.pdf");
    const DocumentId dirty = add("edited.pdf", true);
    app.documents.active_tab = 0;
    frame();
    // Aims 16 points in from the tab's right edge. The rectangle is worked out at each call, so it
    // follows the tab list as it stands then.
    const auto close_box = [&](std::size_t i) {
        const ImRect r = tab_rect(i);
        return ImVec2(r.Max.x - 16.0f, r.GetCenter().y);
    };
    // The unsaved tab stays open and the click leaves only a pending request that names it.
    click(close_box(1));
    EXPECT_EQ(app.documents.tabs.size(), 2u);
    ASSERT_TRUE(app.requests.pending_close);
    EXPECT_EQ(app.requests.pending_close->target, PendingClose::Target::Tab);
    EXPECT_EQ(app.requests.pending_close->document, dirty);
    // The request still pending for the other tab does not keep the saved one from closing at
    // once.
    click(close_box(0));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_EQ(app.documents.tabs[0].document_id, dirty);
}

TEST_F(TabRow, DragPastTheCentreSwapsAndKeepsTheActiveTab) {
    const DocumentId a = add("first.pdf");
    const DocumentId b = add("second.pdf");
    const DocumentId c = add("third.pdf");
    // Swapping tabs 0 and 1 must leave index 2 pointing at the third document, which the last
    // check confirms.
    app.documents.active_tab = 2;
    frame();
    const ImRect first = tab_rect(0);
    const ImRect second = tab_rect(1);
    const float y = first.GetCenter().y;
    mouse(first.GetCenter(), 0, false);
    mouse(first.GetCenter(), 0, true);
    // Short of the second tab's centre: a marker but no move.
    mouse(ImVec2(second.GetCenter().x - 5.0f, y), 0, true);
    EXPECT_TRUE(drag_pointer.has_value());
    // Released 5 points short of the second tab's centre, so the order holds. The second drag ends
    // 5 points beyond it and swaps the two.
    mouse(ImVec2(second.GetCenter().x - 5.0f, y), 0, false);
    EXPECT_EQ(order(), (std::vector<DocumentId>{a, b, c}));

    mouse(first.GetCenter(), 0, false);
    mouse(first.GetCenter(), 0, true);
    mouse(ImVec2(second.GetCenter().x + 5.0f, y), 0, true);
    mouse(ImVec2(second.GetCenter().x + 5.0f, y), 0, false);
    EXPECT_FALSE(drag_pointer.has_value());
    EXPECT_EQ(order(), (std::vector<DocumentId>{b, a, c}));
    EXPECT_EQ(app.documents.active_tab, std::optional<std::size_t>(2));
}

TEST_F(TabRow, ContextMenuClosesTheTab) {
    add("a.pdf");
    const DocumentId b = add("b.pdf");
    frame();
    click(tab_rect(0).GetCenter(), 1);
    frame();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_FALSE(g.OpenPopupStack.empty());
    // The content start of the open popup is the top left corner of its first entry, Close Tab. A
    // point 10 right and 6 down from there falls inside that entry.
    const ImVec2 first_item = g.OpenPopupStack.back().Window->DC.CursorStartPos;
    click(ImVec2(first_item.x + 10.0f, first_item.y + 6.0f));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_EQ(app.documents.tabs[0].document_id, b);
}

TEST_F(TabRow, CombineTabComesLastAndClosesAfresh) {
    add("a.pdf");
    app.documents.combine_tab_open = true;
    app.combine.list_revision = 4;
    app.combine.combine_files.emplace_back().name = "x.pdf";
    frame();
    // The Combine files tab follows the document tab.
    const float combine_x = tab_rect(0).Max.x + 4.0f + 20.0f;
    click(ImVec2(combine_x, 300.0f));
    EXPECT_TRUE(app.documents.combine_tab_selected);
    EXPECT_FALSE(app.documents.active_tab.has_value());
    click(ImVec2(combine_x, 300.0f), 2);
    EXPECT_FALSE(app.documents.combine_tab_open);
    // Closing empties the list and raises the revision by one, from 4 to 5, instead of setting it
    // back.
    EXPECT_EQ(app.combine.list_revision, 5u);
    EXPECT_TRUE(app.combine.combine_files.empty());
    // It was shown: the last document tab takes over.
    EXPECT_EQ(app.documents.active_tab, std::optional<std::size_t>(0));
}

TEST(FrameTabAction, MenuBeatsCloseAndBadIndexesDoNothing) {
    App app = default_app();
    // Document 7 has no session in the engine; picking the action needs only the id held in the
    // tab list.
    app.documents.tabs.push_back(new_tab(7, {}, app.documents.default_view));
    const TabAction reopen{TabAction::Kind::ReopenClosed, 0};
    EXPECT_EQ(frame_tab_action(reopen, 0, app.documents)->kind, TabAction::Kind::ReopenClosed);
    const auto close = frame_tab_action(std::nullopt, 0, app.documents);
    ASSERT_TRUE(close.has_value());
    EXPECT_EQ(close->kind, TabAction::Kind::Close);
    EXPECT_EQ(close->document_id, 7u);
    // With one tab, index 1 is just past the end and gives no action.
    EXPECT_FALSE(frame_tab_action(std::nullopt, 1, app.documents).has_value());
    EXPECT_FALSE(frame_tab_action(std::nullopt, std::nullopt, app.documents).has_value());
}

TEST(TabMenuEntries, EnabledStates) {
    const auto none = tab_menu_entries(3, {}, false);
    // Entries that cannot act stay in the menu disabled, so the positions checked below hold in
    // both cases.
    ASSERT_EQ(none.size(), 3u);
    EXPECT_EQ(none[0].label, "Close Tab");
    EXPECT_TRUE(none[0].enabled);
    EXPECT_EQ(none[1].label, "Reopen Closed Tab");
    EXPECT_FALSE(none[1].enabled);
    EXPECT_EQ(none[2].label, "Reveal in file manager");
    EXPECT_FALSE(none[2].enabled);
    const auto both = tab_menu_entries(3, {"/a.pdf"}, true);
    EXPECT_TRUE(both[1].enabled);
    EXPECT_TRUE(both[2].enabled);
    EXPECT_EQ(both[2].action.kind, TabAction::Kind::Reveal);
    EXPECT_EQ(both[2].action.document_id, 3u);
}

TEST(ReopenClosedTab, ActivatesAnOpenTabOrKeepsTheEntryWhenOpeningFails) {
    App app = default_app();
    for (int i = 0; i < 12; ++i) {
        engine::Session session;
        session.file_name = fmt::format("{}.pdf", i);
        session.file_path = fmt::format("/nowhere/{}.pdf", i);
        app.documents.tabs.push_back(
            new_tab(engine::add_session(app.documents.engine, std::move(session)), {},
                    app.documents.default_view));
    }
    // Closing index 0 eleven times closes 0.pdf to 10.pdf and leaves 11.pdf open. The closed list
    // keeps ten paths, newest last, so 0.pdf has dropped off the front.
    for (int i = 0; i < 11; ++i) close_tab(area_scope(app), 0);
    ASSERT_EQ(app.documents.closed_tabs.size(), 10u);
    EXPECT_EQ(app.documents.closed_tabs.front(), "/nowhere/1.pdf");
    EXPECT_EQ(app.documents.closed_tabs.back(), "/nowhere/10.pdf");

    // The same file open again by another route: activate it, no copy.
    engine::Session again;
    again.file_name = "10.pdf";
    again.file_path = "/nowhere/10.pdf";
    app.documents.tabs.push_back(
        new_tab(engine::add_session(app.documents.engine, std::move(again)), {},
                app.documents.default_view));
    app.documents.active_tab = 0;
    // Reopening takes the newest path, 10.pdf, finds it open at index 1 and activates that tab.
    // The entry is used up, which leaves 9.pdf as the newest.
    run_tab_action(area_scope(app), app.chrome, {TabAction::Kind::ReopenClosed, 0});
    EXPECT_EQ(app.documents.active_tab, std::optional<std::size_t>(1));
    EXPECT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_EQ(app.documents.closed_tabs.back(), "/nowhere/9.pdf");

    // A file that cannot be opened keeps its entry.
    app.synchronous_work = true;
    run_tab_action(area_scope(app), app.chrome, {TabAction::Kind::ReopenClosed, 0});
    EXPECT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_EQ(app.documents.closed_tabs.back(), "/nowhere/9.pdf");
}

}  // namespace
}  // namespace ts::ui
