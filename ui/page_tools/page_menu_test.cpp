// The page area's context menu over real frames of the page painter: a
// secondary click opens it, a click on a comment selects it and its entries
// change, delete or open it, its Copy and markup entries act on the text
// selection, with the Prepare Form tool its arrangement submenus act on the
// selected field widgets, and with the links tool its first entries open or
// delete the link it was opened on.
#include "ui/page_tools/page_menu.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/overlay_frames.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/comments/attachment_request.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {
namespace {

struct PageMenu : ::testing::Test {
    testing::ToolFrames f;
    CommentLayerState layer_state;
    CommentReading reading;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selected;
    bool reveal = false;
    CommentToolState tools;
    CommentLayerInputs layer{layer_state, reading, selected, reveal, f.pending_edit};
    engine::Session session;
    const RunSelection kFirstRuns{0, 3};

    void SetUp() override {
        tools.author = "Ann";
        layer.tools = &tools;
        layer.editing_allowed = true;
        layer.session = &session;
        f.comments = &layer;
        f.caches.page_texts[0] = testing::extracted_text(testing::column_pdf(), 0);
        f.lay_out({testing::page_of(400, 300)});
    }
    static ImGuiContext& gui() { return *ImGui::GetCurrentContext(); }
    static int menus_open() { return gui().OpenPopupStack.Size; }
    void idle(int frames = 3) {
        for (int i = 0; i < frames; ++i) f.frame(std::nullopt, false);
    }
    // The menu opens in the frame after the click.
    void right_click(ViewPoint at) {
        f.right_click(at);
        f.frame(at, false);
    }
    // The screen point of row `row` of the open menu at `level` (0 the page
    // menu, 1 a submenu); rows of menu items, or of buttons.
    static ImVec2 row(int level, int row, bool buttons = false) {
        const ImGuiWindow* window = gui().OpenPopupStack[level].Window;
        const float height = buttons ? ImGui::GetFrameHeight() : gui().FontSize;
        const float step = height + gui().Style.ItemSpacing.y;
        const ImVec2 start = window->DC.CursorStartPos;
        return {start.x + 6, start.y + step * float(row) + height / 2};
    }
    // Content coordinates, as the frames take them.
    ViewPoint content(ImVec2 screen) const {
        return {screen.x - f.origin.x, screen.y - f.origin.y};
    }
    void hover(ImVec2 at) {
        f.frame(content(at), false);
        f.frame(content(at), false);
    }
    void click(ImVec2 at) {
        const ViewPoint c = content(at);
        f.frame(c, false);
        f.frame(c, true);
        f.frame(c, false);
        f.frame(c, false);
    }
};

TEST_F(PageMenu, OpeningRemembersTheSelectionAndAMarkupEntryMarksIt) {
    f.view.text_selection = TextSelection{0, kFirstRuns};
    f.pending_edit = engine::DocumentEdit{engine::edits::RotatePages{{0}, 90}};  // replaced
    right_click({300, 200});
    ASSERT_EQ(menus_open(), 1) << "the secondary click opens the page menu";
    EXPECT_EQ(f.area.overlays.menu_selection, f.view.text_selection);
    hover(row(0, 1));  // "Mark as comment"
    ASSERT_EQ(menus_open(), 2) << "the markup submenu opens on hover";
    click(row(1, 1, true));  // "Underline"
    EXPECT_EQ(menus_open(), 0) << "the entry closes the whole menu";
    ASSERT_TRUE(f.pending_edit);
    const auto* add = std::get_if<engine::edits::AddComment>(&f.pending_edit->kind);
    ASSERT_NE(add, nullptr);
    const auto& markup = std::get<annot::kinds::TextMarkup>(add->comment.kind);
    EXPECT_EQ(markup.style, annot::MarkupStyle::Underline);
    EXPECT_EQ(markup.quads.size(), 1u);
    EXPECT_EQ(add->comment.page, 0u);
    EXPECT_EQ(add->comment.author, "Ann");
    EXPECT_FALSE(f.view.text_selection);
    EXPECT_FALSE(f.area.overlays.menu_selection);
}

// A square over the whole page, whose menu entries come first.
struct CommentOnPage : PageMenu {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> properties;
    std::optional<AttachmentRequest> attachment;
    std::vector<inspect::AttachmentEntry> attachments;

    void SetUp() override {
        PageMenu::SetUp();
        annot::CommentRecord& square = reading.records.emplace_back();
        square.subtype = "Square";
        square.page = 0;
        square.index = 4;
        square.rect = {0, 0, 400, 300};
        layer.properties_request = &properties;
        layer.attachment_request = &attachment;
    }
};

TEST_F(CommentOnPage, ARightClickSelectsTheCommentAndItsMenuChangesIt) {
    right_click({300, 200});
    ASSERT_EQ(menus_open(), 1);
    EXPECT_EQ(selected, (std::pair<std::uint64_t, std::uint64_t>{0, 4}));
    hover(row(0, 0));  // "Set status"
    ASSERT_EQ(menus_open(), 2);
    click(row(1, 4));  // "Rejected"
    EXPECT_EQ(menus_open(), 0);
    ASSERT_TRUE(f.pending_edit);
    const auto* status = std::get_if<engine::edits::SetStatus>(&f.pending_edit->kind);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->status, 2);
    EXPECT_EQ(status->index, 4u);
    EXPECT_EQ(status->author, "Ann");

    f.pending_edit.reset();
    right_click({300, 200});
    click(row(0, 2));  // "Properties…"
    EXPECT_EQ(properties, (std::pair<std::uint64_t, std::uint64_t>{0, 4}));
    EXPECT_FALSE(f.pending_edit);

    right_click({300, 200});
    click(row(0, 3));  // "Delete"
    ASSERT_TRUE(f.pending_edit);
    const auto* deleted = std::get_if<engine::edits::DeleteComment>(&f.pending_edit->kind);
    ASSERT_NE(deleted, nullptr);
    EXPECT_EQ(deleted->index, 4u);
    EXPECT_FALSE(selected);
}

TEST_F(CommentOnPage, AnAttachedPdfOffersItsEntriesFirstAndALockedCommentStays) {
    attachments = {
        {std::nullopt, "a.pdf", std::nullopt, {inspect::AttachmentLocator::Annotation{0, 4}}}};
    layer.attachments = attachments;
    reading.records.front().locked = true;
    right_click({300, 200});
    click(row(0, 1));  // "Open in a new tab"
    EXPECT_EQ(attachment, (AttachmentRequest{0, 4, AttachmentAction::OpenInNewTab}));

    attachments.clear();
    layer.attachments = attachments;
    right_click({300, 200});
    click(row(0, 3));  // "Delete", disabled
    EXPECT_FALSE(f.pending_edit);
    EXPECT_EQ(menus_open(), 1) << "a disabled entry leaves the menu open";
}

TEST_F(CommentOnPage, ARightClickBesideTheCommentShowsNoCommentEntries) {
    reading.records.front().rect = {0, 0, 10, 10};
    right_click({300, 200});
    EXPECT_FALSE(selected);
    click(row(0, 0));
    EXPECT_FALSE(f.area.overlays.copy_requested) << "the first row is Copy, disabled";
    EXPECT_FALSE(f.pending_edit);
}

TEST_F(PageMenu, CopyAsksTheDocumentViewOnlyWithASelection) {
    right_click({300, 200});
    ASSERT_EQ(menus_open(), 1);
    click(row(0, 0));
    EXPECT_FALSE(f.area.overlays.copy_requested) << "no selection: Copy is disabled";
    EXPECT_EQ(menus_open(), 1) << "a disabled entry leaves the menu open";
    hover(row(0, 1));
    EXPECT_EQ(menus_open(), 1) << "no selection: no markup submenu";

    f.view.text_selection = TextSelection{0, kFirstRuns};
    idle();
    click(row(0, 0));
    EXPECT_TRUE(f.area.overlays.copy_requested);
    EXPECT_EQ(menus_open(), 0);
    EXPECT_TRUE(f.view.text_selection) << "copying keeps the selection";
}

TEST_F(PageMenu, AskLocalAiComesLastAndAsksTheDocumentView) {
    right_click({300, 200});
    ASSERT_EQ(menus_open(), 1);
    // Copy, the markup submenu, a separator, then the entry.
    ImVec2 at = row(0, 2);
    at.y += 1.0f + gui().Style.ItemSpacing.y;
    click(at);
    EXPECT_TRUE(f.area.overlays.ask_local_ai_requested);
    EXPECT_FALSE(f.area.overlays.copy_requested);
    EXPECT_EQ(menus_open(), 0);
}

TEST_F(PageMenu, WithoutCommentEditingTheMarkupsStayClosed) {
    layer.editing_allowed = false;
    f.view.text_selection = TextSelection{0, kFirstRuns};
    right_click({300, 200});
    hover(row(0, 1));
    EXPECT_EQ(menus_open(), 1);
    EXPECT_FALSE(f.pending_edit);
}

// Two fields of the page, away from where the menu is opened.
std::shared_ptr<const std::vector<forms::FormField>> two_fields() {
    auto fields = std::make_shared<std::vector<forms::FormField>>(2);
    (*fields)[0].name = "name";
    (*fields)[1].name = "street";
    (*fields)[0].widgets.resize(1);
    (*fields)[1].widgets.resize(1);
    (*fields)[0].widgets[0].page = (*fields)[1].widgets[0].page = 0;
    (*fields)[0].widgets[0].rect = {20, 250, 120, 272};
    (*fields)[1].widgets[0].rect = {40, 200, 100, 240};
    return fields;
}

TEST_F(PageMenu, PrepareFormArrangesTwoWidgetsButDistributesOnlyThree) {
    PrepareState state;
    PrepareInputs prepare{state, two_fields()};
    f.prepare = &prepare;
    state.selected = SelectedWidget{"name", 0};
    state.also_selected = {{"street", 0}};
    const auto queued = engine::DocumentEdit{engine::edits::RotatePages{{0}, 90}};
    struct Case {
        int submenu;  // row of the page menu: 2 align, 3 distribute, 4 same size
        bool enabled;
        std::string_view label;  // of the batch the first entry makes
    };
    for (const Case c :
         {Case{3, false, ""}, Case{2, true, "Align fields"}, Case{4, true, "Match field sizes"}}) {
        SCOPED_TRACE(c.submenu);
        f.pending_edit = queued;
        idle();
        right_click({300, 200});
        ASSERT_EQ(menus_open(), 1);
        hover(row(0, c.submenu));
        ASSERT_EQ(menus_open(), 2) << "the submenu opens";
        click(row(1, 0, true));
        if (c.enabled) {
            // The arrangement of the real selection replaces the queued edit.
            ASSERT_TRUE(f.pending_edit);
            const auto* batch = f.pending_edit->as<engine::edits::Batch>();
            ASSERT_TRUE(batch);
            EXPECT_EQ(batch->label, c.label);
            EXPECT_EQ(menus_open(), 0);
        } else {
            EXPECT_TRUE(f.pending_edit->as<engine::edits::RotatePages>())
                << "a disabled entry cannot be clicked";
            EXPECT_EQ(menus_open(), 2);
            click({f.origin.x + 20, f.origin.y + 290});  // outside the menus
            EXPECT_EQ(menus_open(), 0);
        }
    }
}

// With the links tool, a link under the point where the menu opens.
struct LinkOnPage : PageMenu {
    void SetUp() override {
        PageMenu::SetUp();
        annot::LinkInfo& link = f.links.emplace_back();
        link.index = 6;
        link.rect = {250, 50, 350, 150};
        f.tool = PageTool::Link;
    }
};

TEST_F(LinkOnPage, ItsEntriesComeFirstAndOpenOrDeleteIt) {
    right_click({300, 200});
    ASSERT_EQ(menus_open(), 1);
    click(row(0, 0));  // "Link Properties…"
    EXPECT_EQ(f.state.links.link_edit_request, (PageLink{0, 6}));
    EXPECT_EQ(menus_open(), 0);
    EXPECT_FALSE(f.pending_edit);

    right_click({300, 200});
    EXPECT_EQ(f.state.links.selected_link, (PageLink{0, 6}));
    click(row(0, 1));  // "Delete link"
    ASSERT_TRUE(f.pending_edit);
    const auto* deleted = f.pending_edit->as<engine::edits::DeleteLink>();
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->page, 0u);
    EXPECT_EQ(deleted->index, 6u);
    EXPECT_FALSE(f.state.links.selected_link) << "the page's links are numbered anew";
}

TEST_F(LinkOnPage, BesideTheLinkTheMenuHasNoLinkEntries) {
    right_click({100, 100});
    ASSERT_EQ(menus_open(), 1);
    click(row(0, 0));
    EXPECT_FALSE(f.state.links.link_edit_request);
    EXPECT_FALSE(f.area.overlays.copy_requested) << "the first row is Copy, disabled";
}

TEST_F(PageMenu, OutsidePrepareFormThereAreNoArrangements) {
    right_click({300, 200});
    ASSERT_EQ(menus_open(), 1);
    hover(row(0, 2));
    EXPECT_EQ(menus_open(), 1) << "no third row";
}

}  // namespace
}  // namespace ts::ui
