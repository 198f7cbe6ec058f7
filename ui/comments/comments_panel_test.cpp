/*
 * Draws the comments panel frame by frame in an ImGui test context and checks what it changes and
 * returns. PanelFrames holds the records, state and selection that each draw gets by reference, so
 * a test sets them, draws, and reads the result from the same fields or from the returned edit.
 * Mouse and key input is written to ImGui's IO before a frame, and widgets are located by
 * computing their id and moving the pointer until that id is hovered. Most tests inspect the edit
 * without applying it; the file test applies edits to a real document, saves it and reads it back.
 */
#include "ui/comments/comments_panel.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <nlohmann/json.hpp>

#include "cos/full_save.hpp"
#include "cos/testing/save_oracle.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/comments/comment_menu.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/comments/comment_rows.hpp"
#include "ui/comments/testing/comment_app.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/shell/glfw_key_map.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/widgets/rtl_label.hpp"

namespace ts::ui {
namespace {

// Stands in for the tab and the window around the panel. Everything here lasts from frame to
// frame, as ImGui input needs: a click or a key press takes effect over several draws of the same
// state. Requests the panel leaves in view stay there until a test resets them.
struct PanelFrames {
    testing::WidgetFrame ui;
    FrameKeys keys;
    CommentsPanelState state;
    CommentSelection selection;
    // The author name here is the one that added notes and replies must carry.
    CommentToolState tools = {"Me", {}};
    std::vector<annot::CommentRecord> records;
    // The records as they were when threads was last built. The comparison is by value, so
    // changing one field of a record also leads to a new index at the next frame().
    std::vector<annot::CommentRecord> indexed;
    CommentThreads threads;
    // One page of 612 by 792, unrotated, labelled "1". The expected note positions are worked out
    // from this size.
    std::vector<PageInfo> pages = {{0, 0, 612, 792, 612, 792, 0, "1"}};
    std::optional<CommentViewRequest> view;
    std::optional<AttachmentRequest> attachment;
    bool can_comment = true;
    CommentDateStyle dates;

    // press() fills KeysDown by GLFW key codes, and ImGui looks up Enter and Escape there through
    // this map.
    PanelFrames() { set_glfw_key_map(ImGui::GetIO()); }

    // Appends a record whose index is its position in the list and whose name follows from it: the
    // first is "c0" with key (0, 0) as long as the page is left alone. Replies refer to their
    // parent by that name. Tests that spread records over pages set page, and add_many also index,
    // afterwards.
    annot::CommentRecord& add(std::string subtype, std::optional<std::string> author = "Ann") {
        annot::CommentRecord& r = records.emplace_back();
        r.subtype = std::move(subtype);
        r.author = std::move(author);
        r.index = records.size() - 1;
        r.name = "c" + std::to_string(r.index);
        r.rect = {10, 10, 50, 50};
        return r;
    }

    // Draws one frame and returns the edit the panel made in it, if any. The callback runs inside
    // the frame just before the panel, in the same ImGui window, so ids and scroll positions it
    // reads or sets are the panel's.
    std::optional<engine::DocumentEdit> frame(const std::function<void()>& before = [] {}) {
        // Indexed again only when the list changed, as the comment layer does.
        if (records != indexed) {
            threads = index_comment_threads(records);
            indexed = records;
        }
        // press() records its key before calling frame(), so this step has to come between the
        // recording and the drawing for the panel to see the key in this frame.
        keys.begin_frame();
        std::optional<engine::DocumentEdit> result;
        ui.frame([&] {
            before();
            result = draw_panel(state, selection);
        });
        return result;
    }
    // The panel drawn inside a frame from the given record and selection, as
    // the navigation panel draws a tab's.
    std::optional<engine::DocumentEdit> draw_panel(CommentsPanelState& panel,
                                                   CommentSelection& chosen) {
        const CommentsDocument document{records, &threads, pages, 0, {}};
        CommentsPanelInputs in{ui_palette(), document, panel,      chosen,      tools,
                               keys,         view,     attachment, can_comment, dates};
        return comments_panel(in);
    }
    // One frame's text as the panel writes it to the log.
    std::string shown_frame() {
        // The ordinary frame first brings the thread index up to date, which the logged draw below
        // does not do for itself, and lets the list settle before its text is taken.
        std::string shown;
        frame();
        ui.frame([&] { shown = logged_text([&] { draw_panel(state, selection); }); });
        return shown;
    }
    // ImGui applies a scroll target when the window next begins, so the second frame is the first
    // one drawn at the new position. A target past the end is clamped to the end.
    void scroll_to(float y) {
        frame([&] { ImGui::SetScrollY(y); });
        frame();
    }
    float scroll() {
        float y = 0;
        frame([&] { y = ImGui::GetScrollY(); });
        return y;
    }
    // Made on first use and kept for the whole run, so the panel inputs can hold a reference to
    // it.
    static const ThemePalette& ui_palette() {
        static const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
        return palette;
    }

    // The id of a widget of the card (page, index) or, without a card, of
    // the panel.
    ImGuiID id_of(const char* name, std::optional<CommentKey> card = std::nullopt) {
        // ImGui hashes an id from the window and the pushed ids, so the name has to be looked up
        // inside a frame, under the same pushes as the card makes: page first, then index. This
        // draws a frame of its own.
        ImGuiID id = 0;
        frame([&] {
            if (card) {
                ImGui::PushID(static_cast<int>(card->first));
                ImGui::PushID(static_cast<int>(card->second));
            }
            id = ImGui::GetID(name);
            if (card) {
                ImGui::PopID();
                ImGui::PopID();
            }
        });
        return id;
    }
    // Moves the pointer down the panel until the widget is hovered.
    std::optional<ImVec2> find(ImGuiID id, float x = 150) {
        // Tries y = 2, 5, 8 up to 599, drawing a frame at each, and returns the first point that
        // hits. That point is within 3 points of the widget's top edge, and the pointer is left
        // there. A widget outside the 600-point view, or not crossed by x, gives none.
        for (float y = 2; y < 600; y += 3) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            frame();
            if (ImGui::GetCurrentContext()->HoveredId == id) return ImVec2(x, y);
        }
        return std::nullopt;
    }
    // ImGui sees a press and a release as changes between frames, so each needs a frame of its
    // own. The edits returned by both frames are dropped; only effects on the state can be checked
    // after a click.
    void click(ImVec2 at, int button = 0) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[button] = true;
        frame();
        io.MouseDown[button] = false;
        frame();
    }
    // The key goes in twice: to FrameKeys with its modifiers, and to ImGui's own key array. The
    // result is that of the frame with the key down. The second frame releases it, so that
    // pressing the same key again counts as a new press.
    std::optional<engine::DocumentEdit> press(int key, int mods = 0) {
        ImGuiIO& io = ImGui::GetIO();
        keys.record(key, GLFW_PRESS, mods);
        io.KeysDown[key] = true;
        io.KeyShift = (mods & GLFW_MOD_SHIFT) != 0;
        io.KeyCtrl = (mods & GLFW_MOD_CONTROL) != 0;
        auto result = frame();
        io.KeysDown[key] = false;
        io.KeyShift = io.KeyCtrl = false;
        frame();
        return result;
    }
};

TEST(CommentsPanel, EmptyStateOnlyWithoutAnyRecord) {
    PanelFrames f;
    f.frame();
    EXPECT_EQ(f.ui.textured_quads().size(), 1u) << "the empty state's icon";
    // Only replies: no cards, and "No comments match." instead of the
    // empty state.
    f.add("Text").in_reply_to = "elsewhere";
    // The parent's name matches no record, and still the record is treated as a reply and gets no
    // card.
    f.frame();
    EXPECT_TRUE(f.ui.textured_quads().empty());
    EXPECT_TRUE(listed_comments({f.records, &f.threads, f.pages, 0, {}}, f.state).empty());
}

TEST(CommentsPanel, EnterInTheAddBoxAddsATrimmedNote) {
    // The expected point is 44 left of the right edge and 24 below the top as shown. Unrotated
    // that is 612 - 44 = 568 and 792 - 24 = 768. Turned by 180 degrees, the shown top right corner
    // is the page's origin, which gives 44 and 24.
    for (const auto& [rotation, x, y] : {std::tuple{0, 568.0, 768.0}, {180, 44.0, 24.0}}) {
        PanelFrames f;
        f.pages[0].rotation = static_cast<std::uint16_t>(rotation);
        f.state.add_text = "  Hello there ";
        const auto at = f.find(f.id_of("##comment-add-box"));
        ASSERT_TRUE(at);
        // Enter adds the note only from a box that has the keyboard, which the click gives it.
        f.click(*at);
        const auto edit = f.press(GLFW_KEY_ENTER);
        ASSERT_TRUE(edit) << rotation;
        const auto* add = edit->as<engine::edits::AddComment>();
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->comment.contents, "Hello there");
        EXPECT_EQ(add->comment.author, "Me");
        const auto* note = std::get_if<annot::kinds::StickyNote>(&add->comment.kind);
        ASSERT_NE(note, nullptr);
        EXPECT_NEAR(note->position.x, x, 1e-3);
        EXPECT_NEAR(note->position.y, y, 1e-3);
        EXPECT_EQ(add->comment.colour, (annot::Rgb{1.0, 0.82, 0.0}));
        // The buffer is emptied once its text has become a note, so a second Enter cannot add the
        // same note again.
        EXPECT_TRUE(f.state.add_text.empty());
    }
}

TEST(CommentsPanel, ClickingACardSelectsItAndShowsItOnThePage) {
    PanelFrames f;
    f.can_comment = false;
    f.add("Square");
    f.records[0].page = 0;
    // There is one reply buffer for the whole panel, so a draft must be dropped when another card
    // is selected; otherwise it would turn up under the wrong comment.
    f.state.reply_text = "draft";
    f.frame();
    // A fixed point that must fall on the first card's header row. It depends on the height of
    // what is drawn above the list, so a change to that layout may need a new y here.
    f.click({150, 60});
    EXPECT_EQ(f.selection.selected, (CommentKey{0, 0}));
    EXPECT_TRUE(f.state.reply_text.empty());
    ASSERT_TRUE(f.view);
    EXPECT_EQ(f.view->rect, (std::array<float, 4>{10, 10, 50, 50}));
    // A double click while comments may not change starts no edit.
    EXPECT_FALSE(f.selection.edit_target);
}

// The selected card is selected again from its header row alone, while a
// right click anywhere on it, its text and replies too, opens its menu.
TEST(CommentsPanel, ARightClickOnTheSelectedCardsTextOrReplyOpensItsMenu) {
    for (const bool on_reply : {false, true}) {
        SCOPED_TRACE(on_reply ? "the reply" : "the text");
        PanelFrames f;
        f.add("Square").contents = "one\ntwo\nthree";
        f.add("Text").in_reply_to = "c0";
        f.records[1].contents = "a reply\nover two lines";
        // Selected, the card shows all three lines of its text, and its reply box is there to
        // measure from.
        f.selection.selected = CommentKey{0, 0};
        f.frame();
        const auto shown = testing::recorded_widgets(f.ui.context(), [&] { f.frame(); });
        const WidgetNode* more = shown.only(WidgetRole::Button, "More");
        ASSERT_TRUE(more && more->bounds);
        // The button sits 2 points into the 26-point header row.
        const auto header_bottom = static_cast<float>(more->bounds->y0) + 24;
        const auto box = f.find(f.id_of("##comment-reply-0-0", CommentKey{0, 0}));
        ASSERT_TRUE(box);
        // The text's first line under the header row; the reply's last line
        // above the reply box.
        const ImVec2 at{100, on_reply ? box->y - 12 : header_bottom + 5};
        // Any request left by earlier frames has to go first, since the fixture never clears it.
        // The left click below must then leave none.
        f.view.reset();
        f.click(at);
        EXPECT_FALSE(f.view) << "not the header row";
        const auto menu_open = [] { return ImGui::GetCurrentContext()->OpenPopupStack.Size == 1; };
        EXPECT_FALSE(menu_open());
        f.click(at, ImGuiMouseButton_Right);
        EXPECT_TRUE(menu_open());
    }
}

// Puts a card in edit mode through the selection alone, without a double click, and draws until
// its box is the active widget. The tests can then send keys straight away.
struct EditingCard : ::testing::Test {
    PanelFrames f;
    EditingCard() {
        f.add("Square").contents = "old";
        f.selection.selected = CommentKey{0, 0};
        // The text differs from the record's "old", so a saved edit shows that it was taken from
        // the box and not from the record.
        f.selection.edit_target = CommentEditTarget{0, 0, "new\ntext"};
        f.frame();  // the box asks for the keyboard
        f.frame();
        const ImGuiID box = f.id_of("##comment-edit-0-0", CommentKey{0, 0});
        EXPECT_EQ(ImGui::GetActiveID(), box);
    }
};

TEST_F(EditingCard, CtrlEnterSavesTheTextAsTyped) {
    const auto edit = f.press(GLFW_KEY_ENTER, GLFW_MOD_CONTROL);
    ASSERT_TRUE(edit);
    const auto* change = edit->as<engine::edits::EditComment>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->text, "new\ntext");
    EXPECT_EQ(change->page, 0u);
    EXPECT_EQ(change->index, 0u);
    // The target itself stays after saving; it is the text in it that marks edit mode, and only
    // that is cleared. Cancelling leaves the same state.
    ASSERT_TRUE(f.selection.edit_target);
    EXPECT_FALSE(f.selection.edit_target->text) << "edit mode ends";
}

TEST_F(EditingCard, EscapeCancelsWithoutAnEdit) {
    EXPECT_FALSE(f.press(GLFW_KEY_ESCAPE));
    ASSERT_TRUE(f.selection.edit_target);
    EXPECT_FALSE(f.selection.edit_target->text);
}

TEST(CommentsPanel, RepliesPostTrimmedTextOnEnterAndShiftEnterAddsALine) {
    PanelFrames f;
    f.add("Square");
    f.selection.selected = CommentKey{0, 0};
    const ImGuiID box = f.id_of("##comment-reply-0-0", CommentKey{0, 0});
    const auto at = f.find(box);
    ASSERT_TRUE(at);
    f.click(*at);
    ASSERT_EQ(ImGui::GetActiveID(), box);
    // ImGui queues typed characters and hands them to the active box in the next frame, hence the
    // frame after each input.
    ImGui::GetIO().AddInputCharactersUTF8("   ");
    f.frame();
    EXPECT_FALSE(f.press(GLFW_KEY_ENTER)) << "blank text posts nothing";
    // A refused post keeps the buffer as it was, so the word typed next is added after the three
    // spaces.
    EXPECT_EQ(f.state.reply_text, "   ");

    ImGui::GetIO().AddInputCharactersUTF8("thanks");
    f.frame();
    EXPECT_FALSE(f.press(GLFW_KEY_ENTER, GLFW_MOD_SHIFT));
    EXPECT_EQ(f.state.reply_text, "   thanks\n");
    // The buffer now holds "   thanks" and a line break; trimming removes the spaces before and
    // the break after, leaving "thanks".
    const auto edit = f.press(GLFW_KEY_ENTER);
    ASSERT_TRUE(edit);
    const auto* reply = edit->as<engine::edits::Reply>();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->text, "thanks");
    EXPECT_EQ(reply->author, "Me");
    EXPECT_TRUE(f.state.reply_text.empty());
}

TEST(CommentsPanel, PageGroupsCountEveryTopLevelCommentOfThePage) {
    PanelFrames f;
    f.add("Square").author = "Zed";
    f.add("Square").author = "Ann";
    f.add("Square").author = "Zed";
    f.state.hidden_authors = {"Zed"};
    f.frame();
    // One card listed, the header counts three; collapsing hides the card.
    const std::vector<std::size_t> listed =
        listed_comments({f.records, &f.threads, f.pages, 0, {}}, f.state);
    EXPECT_EQ(listed, std::vector<std::size_t>{1});
    ImGuiID label = 0;
    // A group header is identified by its page alone, while id_of() would push an index as well,
    // so the id is built here by hand.
    f.frame([&] {
        ImGui::PushID(0);
        label = ImGui::GetID("page-label");
        ImGui::PopID();
    });
    // The label sits near the left edge, so the search runs down x = 40 instead of the usual 150.
    const auto header = f.find(label, 40);
    ASSERT_TRUE(header);
    f.click(*header);
    EXPECT_EQ(f.state.collapsed_pages, std::vector<std::uint64_t>{0});
    // The header stands above its cards and does not move when they fold away, so the same point
    // opens the group again.
    f.click(*header);
    EXPECT_TRUE(f.state.collapsed_pages.empty());
    f.state.collapsed_pages = {0};
    // Card (0, 1) is Ann's, the only one the author filter leaves; a reveal needs a card that is
    // listed.
    f.selection.selected = CommentKey{0, 1};
    f.selection.reveal_selected = true;
    f.frame();
    EXPECT_TRUE(f.state.collapsed_pages.empty()) << "revealing opens the group";
    EXPECT_FALSE(f.selection.reveal_selected) << "cleared once the card is drawn";
}

TEST(CommentsPanel, CardsAndRepliesShowDatesInTheUsersFormat) {
    PanelFrames f;
    f.dates.pattern = "d.m.yyyy";
    annot::CommentRecord& note = f.add("Text");
    note.modified = "D:20261229091332Z";
    annot::CommentRecord& reply = f.add("Text", "Bo");
    reply.in_reply_to = note.name;
    reply.modified = "D:20261230";
    reply.contents = "Fine";
    std::string shown;
    f.frame();
    f.ui.frame([&] { shown = logged_text([&] { f.draw_panel(f.state, f.selection); }); });
    // The digits after the date, 091332, are shown as 09:13, without the seconds. The reply's
    // value has no time, so only its date is looked for.
    EXPECT_NE(shown.find("29.12.2026 09:13"), std::string::npos) << shown;
    EXPECT_NE(shown.find("30.12.2026"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("D:2026"), std::string::npos) << shown;
}

// 400 short cards on 40 pages, by "Author {i}" each (the card's header
// writes the author to the log).
void add_many(PanelFrames& f, std::size_t n = 400) {
    // Ten records a page: 400 make 40 pages. n has to be a multiple of 10, or the last records
    // would lie on a page that is not in the list.
    f.pages.assign(n / 10, PageInfo{0, 0, 612, 792, 612, 792, 0, ""});
    for (std::size_t i = 0; i < f.pages.size(); ++i) f.pages[i].label = std::to_string(i + 1);
    for (std::size_t i = 0; i < n; ++i) {
        annot::CommentRecord& r = f.add("Square");
        // Replaces the running index that add() gave with one that starts again on each page.
        // Comment 353 thus has the key (35, 3), while its name stays "c353".
        r.page = i / 10;
        r.index = i % 10;
        r.author = "Author " + std::to_string(i);
    }
}

std::size_t count_of(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The box of the selected card's bar in the last frame's draw data.
std::optional<ImRect> selected_bar() {
    // Collects every vertex of exactly the bar's colour from the draw lists, so the box is right
    // only while nothing else in the frame is drawn in that colour. None means no selected card
    // was drawn. ImGui keeps the draw data only until the next frame begins.
    std::optional<ImRect> box;
    const ImDrawData& data = *ImGui::GetDrawData();
    for (int l = 0; l < data.CmdListsCount; ++l) {
        for (const ImDrawVert& v : data.CmdLists[l]->VtxBuffer) {
            if (v.col != IM_COL32(0x01, 0x65, 0xDD, 0xFF)) continue;
            if (!box) box = ImRect(v.pos, v.pos);
            box->Add(v.pos);
        }
    }
    return box;
}

TEST(CommentsPanelList, OnlyTheCardsInViewAreDrawn) {
    PanelFrames f;
    add_many(f);
    const std::string shown = f.shown_frame();
    EXPECT_NE(shown.find("Author 0\n"), std::string::npos) << shown;
    // Of the 400 authors fewer than 20 may be written, which shows that cards outside the view are
    // skipped rather than drawn and clipped.
    EXPECT_LT(count_of(shown, "Author "), 20u) << shown;
    EXPECT_EQ(shown.find("Author 399"), std::string::npos);
    // Scrolled to the end, the last cards show and the first do not.
    for (int i = 0; i < 4; ++i) f.scroll_to(1e7f);
    const std::string end = f.shown_frame();
    EXPECT_NE(end.find("Author 399"), std::string::npos) << end;
    EXPECT_EQ(end.find("Author 0\n"), std::string::npos);
}

TEST(CommentsPanelList, ACardFarDownIsSelectedAndRevealedCentred) {
    PanelFrames f;
    add_many(f);
    f.frame();
    f.selection.selected = CommentKey{35, 3};  // comment 353
    f.selection.reveal_selected = true;
    // The way to the card leads over rows with estimated heights, so the reveal may take more than
    // one frame. The panel clears the flag itself once the card is drawn; the limit of four keeps
    // a failure from looping forever.
    for (int i = 0; i < 4 && f.selection.reveal_selected; ++i) f.frame();
    EXPECT_FALSE(f.selection.reveal_selected) << "cleared once the card is drawn";
    f.frame();
    const std::string shown = f.shown_frame();
    EXPECT_NE(shown.find("Author 353"), std::string::npos) << shown;
    // Reads the frame that shown_frame() has just drawn, so it must come before any other frame.
    const auto bar = selected_bar();
    ASSERT_TRUE(bar) << "the selected card is drawn";
    EXPECT_NEAR(bar->GetCenter().y, 300.0f, 40.0f) << "centred in the 600-point view";
    // Selecting on the page a card far up brings it back.
    f.selection.selected = CommentKey{1, 2};
    f.selection.reveal_selected = true;
    for (int i = 0; i < 4 && f.selection.reveal_selected; ++i) f.frame();
    // The line break is part of the search because "Author 12" alone would also match "Author 120"
    // to "Author 129".
    EXPECT_NE(f.shown_frame().find("Author 12\n"), std::string::npos);
}

TEST(CommentsPanelList, RowsOfDifferentHeightsStackAsTheyAreDrawn) {
    PanelFrames f;
    add_many(f, 200);
    std::string long_note;
    for (int i = 0; i < 60; ++i) long_note += "a long note that wraps ";
    f.records[50].contents = long_note;
    // Selected, the card shows its whole note (and the reply box).
    f.selection.selected = CommentKey{5, 0};
    for (int r = 0; r < 3; ++r) {
        // The replies take the parent's page and refer to its name. They get no row of their own;
        // they make the row of card (12, 0) taller.
        annot::CommentRecord& reply = f.add("Text", "Bo");
        reply.page = f.records[120].page;
        reply.in_reply_to = f.records[120].name;
        reply.contents = "Reply " + std::to_string(r);
    }
    f.frame();
    // Scrolling down the whole list measures every row it passes.
    for (float y = 0; y < 40000; y += 250) f.scroll_to(y);
    const CommentRows& rows = f.state.rows.get();
    // card_row() gives the card's place among the rows, where group headers count too. It is
    // dereferenced unchecked, so the card must be listed.
    const auto height = [&](CommentKey key) { return rows.column.heights[*card_row(rows, key)]; };
    const float plain = height({0, 1});
    EXPECT_GT(height({5, 0}), 3 * plain) << "the long note, selected";
    EXPECT_GT(height({12, 0}), plain + 60) << "three replies";
    // The last card is as bare as the plain one, so its measured height must be exactly equal.
    EXPECT_EQ(height({19, 9}), plain);
    // The list's height is the sum of its rows, and the last row ends it.
    float sum = 0;
    for (const float h : rows.column.heights) sum += h;
    EXPECT_NEAR(rows.column.end, sum, 0.5f);
    EXPECT_NE(f.shown_frame().find("Author 199"), std::string::npos);
    // Scrolling back up and down again changes no height.
    const std::vector<float> measured = rows.column.heights;
    f.scroll_to(0);
    for (float y = 0; y < 40000; y += 250) f.scroll_to(y);
    EXPECT_EQ(f.state.rows.get().column.heights, measured);
}

// A card that is not selected shows one line of its note; selected, all.
TEST(CommentsPanelList, AnUnselectedCardShowsOneLineOfAThreeLineNote) {
    PanelFrames f;
    f.add("Text").contents = "First line\nsecond line\nthird line";
    f.add("Text").contents = "First line";
    // Two frames after each change of selection: the card is measured while it is drawn, so the
    // list's kept height may be up to date only after that.
    const auto height = [&](CommentKey key) {
        f.frame();
        f.frame();
        const CommentRows& rows = f.state.rows.get();
        return rows.column.heights[*card_row(rows, key)];
    };
    EXPECT_EQ(height({0, 0}), height({0, 1}));
    f.selection.selected = CommentKey{0, 1};
    // Both cards are measured while selected, so the reply box is part of both heights and cancels
    // out in the difference.
    const float one_line = height({0, 1});
    f.selection.selected = CommentKey{0, 0};
    EXPECT_GE(height({0, 0}) - one_line, 2 * 13.0f) << "the two lines more, selected";
}

TEST(CommentsPanelList, TheViewKeepsItsFirstRowWhenHeightsAboveItChange) {
    PanelFrames f;
    add_many(f);
    f.frame();
    f.scroll_to(6000);
    f.frame();
    ASSERT_TRUE(f.state.rows.get().anchor);
    // Copied, because the following frames write the anchor anew. It names the first row in view,
    // and the offset says where the view stands on that row.
    const CommentRow anchor = *f.state.rows.get().anchor;
    const float offset = f.state.rows.get().anchor_offset;
    const float before = f.scroll();
    // A card above the view grows (selected from the page, with its reply
    // box) and its height is estimated anew: the view stays on its row.
    f.selection.selected = CommentKey{0, 0};
    f.frame();
    f.frame();
    ASSERT_TRUE(f.state.rows.get().anchor);
    EXPECT_EQ(*f.state.rows.get().anchor, anchor);
    EXPECT_NEAR(f.state.rows.get().anchor_offset, offset, 1.0f);
    // To keep the anchor in place, the scroll position has to grow by as much as the card above
    // did. Card (0, 1) is a bare card like (0, 0) but not selected, so its height serves as the
    // height of (0, 0) before the selection.
    const float tops_moved = f.scroll() - before;
    // The rows above moved by what the selected card's height changed.
    EXPECT_NEAR(tops_moved,
                f.state.rows.get().column.heights[*card_row(f.state.rows.get(), {0, 0})] -
                    f.state.rows.get().column.heights[*card_row(f.state.rows.get(), {0, 1})],
                1.0f);
}

TEST(CommentDateText, WritesTheDateInThePatternAndKeepsWhatIsNoDate) {
    const CommentDateStyle german{"dddd d. mmmm yyyy", engine::match_date_language("de")};
    // An empty style writes month/day/year. Hours and minutes are shown as written, with no shift
    // for the +01'00' offset, and seconds are left out. Text without a full valid date, such as
    // one with month 13 or only a year, comes back unchanged.
    const struct {
        std::string_view text;
        CommentDateStyle style;
        std::string_view shown;
    } cases[] = {
        {"D:20261229091332Z", {}, "12/29/2026 09:13"},
        {"D:20261229091332+01'00'", {"yyyy-mm-dd", nullptr}, "2026-12-29 09:13"},
        {"20261229", {}, "12/29/2026"},
        {"D:2026122925", {}, "12/29/2026"},  // an hour past 23 is no time
        {"D:20261229091332Z", german, "Dienstag 29. Dezember 2026 09:13"},
        {"D:20261329", {}, "D:20261329"},
        {"D:2026", {}, "D:2026"},
        {"yesterday", {}, "yesterday"},
    };
    for (const auto& c : cases) EXPECT_EQ(comment_date_text(c.text, c.style), c.shown) << c.text;
}

TEST(CommentsPanel, RightToLeftCardTextGoesThroughTheWrappingLabel) {
    PanelFrames f;
    f.add("Text").contents = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d";
    // The wrapping label leaves an entry in a cache kept per ImGui context, so growth of that
    // cache shows that the text went through it.
    const std::size_t before = rtl_wrap_cache_size(ImGui::GetCurrentContext());
    f.frame();
    EXPECT_GT(rtl_wrap_cache_size(ImGui::GetCurrentContext()), before);
}

TEST(CommentCardMenu, DeleteIsDisabledOnALockedComment) {
    for (const bool locked : {true, false}) {
        testing::WidgetFrame ui;
        CommentsPanelState state;
        CommentSelection selection;
        selection.selected = CommentKey{0, 3};
        std::optional<AttachmentRequest> attachment;
        std::optional<engine::DocumentEdit> pending;
        annot::CommentRecord record;
        record.subtype = "Square";
        record.index = 3;
        record.locked = locked;
        ImRect delete_rect;
        bool disabled = false;
        const auto menu_frame = [&] {
            ui.frame([&] {
                // Opened again in every frame, since choosing an item closes the popup.
                ImGui::OpenPopup("menu");
                if (ImGui::BeginPopup("menu")) {
                    CardMenuInputs menu{state,  selection, {},   attachment,
                                        record, pending,   "Me", false};
                    comment_card_menu(menu);
                    // Takes the last item the menu drew, so this relies on Delete being the menu's
                    // last entry. An item added after it would be measured and clicked instead.
                    delete_rect = ImGui::GetCurrentContext()->LastItemData.Rect;
                    disabled = (ImGui::GetCurrentContext()->LastItemData.InFlags &
                                ImGuiItemFlags_Disabled) != 0;
                    ImGui::EndPopup();
                }
            });
        };
        // Drawn twice because ImGui sizes a new popup from the contents of its first frame; the
        // rectangle used for the click comes from the second.
        menu_frame();
        menu_frame();
        EXPECT_EQ(disabled, locked);
        ImGuiIO& io = ImGui::GetIO();
        // Hover, press and release each get a frame, since ImGui tells them apart only from one
        // frame to the next.
        io.MousePos = delete_rect.GetCenter();
        menu_frame();
        io.MouseDown[0] = true;
        menu_frame();
        io.MouseDown[0] = false;
        menu_frame();
        if (locked) {
            EXPECT_FALSE(pending);
            EXPECT_TRUE(selection.selected);
        } else {
            ASSERT_TRUE(pending);
            const auto* removal = pending->as<engine::edits::DeleteComment>();
            ASSERT_NE(removal, nullptr);
            EXPECT_EQ(removal->index, 3u);
            // Deleting also drops the selection, which would otherwise name a comment that is
            // about to go. With the locked comment both stay untouched.
            EXPECT_FALSE(selection.selected);
        }
    }
}

// Reply, status and checkmark reach a real document and come back from the
// saved file.
TEST(CommentsPanelFile, ReplyStatusAndCheckmarkAreSavedAndReadBack) {
    testing::CommentApp app;
    annot::kinds::Rectangle box{{100, 100}, {200, 150}};
    app.add(box);
    DocumentTab& tab = app.app.documents.tabs[0];
    refresh_comment_records(tab.comment_reading, &app.session());
    ASSERT_EQ(tab.comment_reading.records.size(), 1u);
    const annot::CommentRecord square = tab.comment_reading.records[0];

    // The panel is drawn on a copy of the document's records and only yields the edit; the
    // document itself changes when the edits are applied below.
    PanelFrames f;
    f.records = tab.comment_reading.records;
    f.selection.selected = CommentKey{square.page, square.index};
    const auto at = f.find(f.id_of(("##comment-reply-0-" + std::to_string(square.index)).c_str(),
                                   CommentKey{square.page, square.index}));
    ASSERT_TRUE(at);
    f.click(*at);
    ImGui::GetIO().AddInputCharactersUTF8("Looks good");
    f.frame();
    const auto reply = f.press(GLFW_KEY_ENTER);
    ASSERT_TRUE(reply);
    // All three edits are made before any is applied and refer to the square by page and index, so
    // adding the first two must not move it.
    const std::optional<engine::DocumentEdit> edits[] = {
        reply, status_edit(square.page, square.index, "Me", 2), checkmark_edit(square, "Me", true)};
    for (const auto& edit : edits) {
        ASSERT_TRUE(apply_edit(edit_scope(app.app), *edit)) << app.app.notice.notice.value_or("");
    }

    const auto bytes = cos::save_document(*app.session().document, cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    cos::testing::TempFile file(*bytes);
    // Needs the qpdf program on the machine. It reads the file independently of the engine that
    // wrote it.
    const auto json = cos::testing::run_command("qpdf --json " + file.path().string());
    ASSERT_EQ(json.exit_code, 0) << json.output;
    const nlohmann::json parsed = nlohmann::json::parse(json.output);
    std::vector<std::pair<std::string, std::string>> states;
    int replies = 0;
    for (const auto& [key, object] : parsed["qpdf"][1].items()) {
        // In qpdf's JSON an ordinary object sits under "value" while a stream does not; streams
        // pass through here and are skipped below for having no /IRT at their top level.
        const nlohmann::json& value = object.contains("value") ? object["value"] : object;
        if (!value.is_object() || !value.contains("/IRT")) continue;
        ++replies;
        if (value.contains("/State"))
            states.emplace_back(value["/State"].get<std::string>(), value.value("/StateModel", ""));
    }
    // The status and the checkmark are stored as replies as well, each with a state, so together
    // with the text reply there are three.
    EXPECT_EQ(replies, 3);
    // Sorted because the order of objects in the file does not matter here. The "u:" before each
    // value is how qpdf's JSON marks a text string.
    std::ranges::sort(states);
    const std::vector<std::pair<std::string, std::string>> expected = {{"u:Marked", "u:Marked"},
                                                                       {"u:Rejected", "u:Review"}};
    EXPECT_EQ(states, expected);

    // A fresh engine reads the saved bytes, so nothing from the editing session can make the
    // values appear right.
    engine::Engine reopened;
    const auto id = engine::testing::open_in(reopened, engine::testing::shared(*bytes));
    const engine::Session* session = engine::find_session(reopened, id);
    ASSERT_NE(session, nullptr);
    CommentReading layer;
    refresh_comment_records(layer, session);
    const CommentsDocument document{layer.records, &layer.threads, {}, 0, {}};
    const annot::CommentRecord* top =
        find_top_level_comment(layer.records, square.page, square.index);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(comment_status_text(document, *top), "Rejected");
    EXPECT_TRUE(comment_checked(document, *top));
    const auto threads = comment_replies(document, *top);
    ASSERT_EQ(threads.size(), 3u);
    // The replies come back as positions in the records. The text reply was applied first and is
    // expected first, before the two that carry states.
    EXPECT_EQ(layer.records[threads[0]].contents, "Looks good");
}

// What the panel keeps belongs to its tab: a search, a hidden author and a
// collapsed page group set in one tab leave another tab's list whole, and
// they go with their tab when a tab before it closes.
TEST(CommentsPanelRecord, EachTabKeepsItsSearchFiltersAndGroups) {
    PanelFrames f;
    f.pages.push_back(f.pages[0]);
    const std::pair<std::uint64_t, const char*> comments[] = {
        {0, "alpha"}, {0, "beta"}, {1, "alpha"}, {1, "alpha"}};
    for (const auto& [page, text] : comments) {
        annot::CommentRecord& r = f.add("Text", "Ann");
        r.page = page;
        r.contents = text;
    }
    f.records[2].author = "Cy";
    // Indexed by hand because this test draws through ui.frame() and not frame(), which would
    // otherwise do it.
    f.threads = index_comment_threads(f.records);
    std::vector<DocumentTab> tabs;
    for (DocumentId id = 1; id <= 3; ++id) tabs.push_back(new_tab(id, f.pages, ViewDefaults{}));
    CommentsPanelState& narrowed = tool_record<CommentsPanelState>(tabs[1]);
    // Each setting takes out a different comment: the search drops "beta" at (0, 1), the hidden
    // author Cy drops (1, 2), and the collapsed second page hides (1, 3). Only (0, 0) is left, so
    // losing any one of them would show.
    narrowed.search = "alpha";
    narrowed.hidden_authors = {"Cy"};
    narrowed.collapsed_pages = {1};
    // The cards the tab's panel lists, drawn as the navigation panel draws it.
    const auto cards = [&](DocumentTab& tab) {
        f.ui.frame(
            [&] { f.draw_panel(tool_record<CommentsPanelState>(tab), tab.comment_selection); });
        std::vector<CommentKey> keys;
        // The rows hold group headers as well as cards, and only the cards are compared.
        for (const CommentRow& row : tool_record<CommentsPanelState>(tab).rows.get().rows)
            if (row.kind == CommentRowKind::Card) keys.push_back(row.key);
        return keys;
    };
    const std::vector<CommentKey> narrow = {{0, 0}};
    const std::vector<CommentKey> every = {{0, 0}, {0, 1}, {1, 2}, {1, 3}};
    EXPECT_EQ(cards(tabs[1]), narrow);
    EXPECT_EQ(cards(tabs[2]), every) << "another tab lists every comment";
    EXPECT_EQ(cards(tabs[0]), every);
    // Erasing moves the later tabs one place down, so the narrowed tab is now the first. Its
    // record has to move with it and not stay with the position.
    tabs.erase(tabs.begin());
    EXPECT_EQ(cards(tabs[0]), narrow) << "the filters went with their tab";
    EXPECT_EQ(tool_record<CommentsPanelState>(tabs[0]).search, "alpha");
    EXPECT_EQ(cards(tabs[1]), every);
}

}  // namespace
}  // namespace ts::ui
