// The window shell draws while a frame is due (input, a repaint asked for,
// an animation, windows settling) and then sleeps until the next one; what
// it showed last is what the window keeps showing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tool_catalog.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/comments/comments_panel_state.hpp"
#include "ui/comments/stamp_list.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/links/document_address.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/testing/scoped_pseudo_language.hpp"
#include "ui/testing/text_layout_faults.hpp"
#include "ui/testing/untranslated_texts.hpp"

namespace ts::ui {
namespace {

// The stamp list, the form tools and the certificate tools once showed
// their scroll bar only at the next input.
TEST(FramesSettle, EveryToolPaneAndSidePanelLetsTheWindowSleepOnItsPicture) {
    AppFrames frames;
    testing::open_one_text_page(frames.app);
    frames.start();
    for (const engine::ToolGroup& group : engine::tool_groups()) {
        open_tools_pane(area_scope(frames.app), group.id);
        EXPECT_EQ(frames.settled_picture_fault(), std::nullopt) << "tools pane " << group.id;
    }
    for (std::size_t panel = 0; panel < kSidePanelCount; ++panel) {
        const std::string name(side_panel_name(static_cast<SidePanel>(panel)));
        show_side_panel(frames.app.workspace, static_cast<std::uint8_t>(panel));
        EXPECT_EQ(frames.settled_picture_fault(), std::nullopt) << "side panel " << name;
        // Closed again: the page area widens back to a zoom drawn before.
        show_side_panel(frames.app.workspace, kNoSidePanel);
        EXPECT_EQ(frames.settled_picture_fault(), std::nullopt) << name << " closed";
    }
}

TEST(FramesSettle, EveryWorkspaceModeAndTheHomePageLetTheWindowSleepOnTheirPicture) {
    AppFrames frames;
    frames.start();
    EXPECT_EQ(frames.settled_picture_fault(), std::nullopt) << "the home page";
    testing::open_one_text_page(frames.app);
    EXPECT_EQ(frames.settled_picture_fault(), std::nullopt) << "a document opened";
    for (const WorkspaceMode mode :
         {WorkspaceMode::Read, WorkspaceMode::Edit, WorkspaceMode::Convert, WorkspaceMode::Sign,
          WorkspaceMode::All}) {
        set_workspace_mode(area_scope(frames.app), mode, true);
        EXPECT_EQ(frames.settled_picture_fault(), std::nullopt)
            << "mode " << workspace_mode_name(mode);
    }
}

// The tools panel, the side panel, or an area inside them other than a text
// box's own (whose text may run past its edge, as typing does).
bool in_a_panel(const ImGuiWindow* window) {
    const std::string_view name(window->Name);
    const std::size_t slash = name.rfind('/');
    if (slash != std::string_view::npos && name.substr(slash + 1).starts_with("##")) return false;
    return name.find("/tools-panel_") != std::string_view::npos ||
           name.find("/inspector-panel_") != std::string_view::npos;
}

void expect_nothing_past_the_panels_edges(AppFrames& frames, const std::string& what) {
    frames.frames_until_idle(std::chrono::milliseconds(50), 30);
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (!window->Active || !in_a_panel(window)) continue;
        const float edge = std::min(window->WorkRect.Max.x, window->InnerClipRect.Max.x);
        EXPECT_LE(window->DC.CursorMaxPos.x, edge + 0.5f) << what << ": " << window->Name;
    }
}

// What a panel draws past its right edge is cut off there, and what passes
// the edge of an area inside it hides behind that edge; every tools pane and
// side panel, at the widths they open with.
TEST(PanelEdges, NoControlPassesThePanelsRightEdge) {
    AppFrames frames;
    testing::open_one_text_page(frames.app);
    frames.start();
    const auto check = [&](const std::string& what) {
        expect_nothing_past_the_panels_edges(frames, what);
    };
    for (const engine::ToolGroup& group : engine::tool_groups()) {
        open_tools_pane(area_scope(frames.app), group.id);
        frames.frame();
        check("tools pane " + std::string(group.id));
    }
    for (std::size_t panel = 0; panel < kSidePanelCount; ++panel) {
        show_side_panel(frames.app.workspace, static_cast<std::uint8_t>(panel));
        frames.frame();
        check("side panel " + std::string(side_panel_name(static_cast<SidePanel>(panel))));
    }
}

// What the main window shows that comes out of no lookup (a number before
// an entry is allowed, "*" ends a prefix): the document's name, products'
// names, units' symbols and the milestones of tools not built yet.
constexpr std::string_view kWindowTextsNotLookedUp[] = {
    "a.pdf",
    "Tessolan",
    "Tessolan Local",
    "Discord",
    "PDF",
    "pt",
    "pt *",
    "mm",
    "in",
    "M5",
    "M6",
    "M8",
    "M9",
    "M10",
    "M11",
    "M12",
    "M13",
    // A dynamic stamp's face shows its by-line as the stamp writes it.
    "By name at time, date",
    // The addresses the link prompts show.
    "example.org",
    "https://example.org/",
    "mailto:someone@example.org",
};

// The names above, and the standard stamps' faces, which are written on the
// page as they are.
std::vector<std::string_view> window_texts_not_looked_up() {
    std::vector<std::string_view> kept(std::begin(kWindowTextsNotLookedUp),
                                       std::end(kWindowTextsNotLookedUp));
    for (const StandardStamp& stamp : standard_stamps()) kept.push_back(stamp.name);
    return kept;
}

// In the pseudo-language, the main window with a document, in every
// workspace mode, tools pane and side panel: no text is cut by its box or
// runs over a neighbour, and every one came through the lookups.
TEST(PanelEdges, EveryTextOfTheWindowFitsAndCameThroughTheLookups) {
    const testing::ScopedPseudoLanguage language(true);
    const std::vector<std::string_view> kept = window_texts_not_looked_up();
    AppFrames frames;
    testing::open_one_text_page(frames.app);
    frames.start();
    const auto check = [&](const std::string& what) {
        frames.frames_until_idle(std::chrono::milliseconds(50), 30);
        const testing::FrameLayout layout =
            testing::recorded_layout(frames.shell.context().imgui(), [&] { frames.frame(); });
        EXPECT_GT(layout.texts.size(), 10u) << what;
        for (const testing::TextLayoutFault& f :
             testing::text_layout_faults(layout.texts, layout.tree))
            ADD_FAILURE() << what << " " << f.window << ": \"" << f.text << "\" " << f.what;
        for (const std::string& text : testing::untranslated_texts(layout, kept))
            ADD_FAILURE() << what << ": \"" << text << "\" came through no lookup";
    };
    for (const WorkspaceMode mode :
         {WorkspaceMode::Read, WorkspaceMode::Edit, WorkspaceMode::Convert, WorkspaceMode::Sign,
          WorkspaceMode::All}) {
        set_workspace_mode(area_scope(frames.app), mode, true);
        check("mode " + std::string(workspace_mode_name(mode)));
    }
    for (const engine::ToolGroup& group : engine::tool_groups()) {
        open_tools_pane(area_scope(frames.app), group.id);
        check("tools pane " + std::string(group.id));
    }
    for (std::size_t panel = 0; panel < kSidePanelCount; ++panel) {
        show_side_panel(frames.app.workspace, static_cast<std::uint8_t>(panel));
        check("side panel " + std::string(side_panel_name(static_cast<SidePanel>(panel))));
    }
    // The local assistant's window, and again with its settings open.
    frames.app.assistant.open = true;
    check("the local AI window");
    frames.app.assistant.settings_open = true;
    check("the local AI window's settings");
    frames.app.assistant.open = false;
    // A link's prompts, for a web page and for an email, and the refusal of
    // an address no link opens.
    for (const char* address : {"https://example.org/", "mailto:someone@example.org"}) {
        frames.app.requests.pending_external_link = ExternalLinkRequest{address};
        check(std::string("the link prompt for ") + address);
        frames.app.requests.pending_external_link.reset();
    }
    check_document_address(frames.app.requests, frames.app.notice, "ftp://example.org/a",
                           LinkSource::Link);
    check("the refusal of an ftp link");
}

// Names and texts longer than a panel is wide are cut, elided or wrapped
// inside it: a comment, its author, a reply's author, a bookmark and a
// field's name.
TEST(PanelEdges, LongTextsStayInsideThePanels) {
    AppFrames frames;
    testing::open_one_text_page(frames.app);
    frames.start();
    const std::string words =
        "A remark whose words run on well past the width of any side panel, and then on again";
    annot::NewComment note;
    note.kind = annot::kinds::StickyNote{annot::NoteIcon::Comment, {40, 40}};
    note.contents = words;
    note.author = "Reviewer-with-a-name-far-longer-than-any-panel-is-wide@example.org";
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), engine::edits::AddComment{note}));
    ASSERT_TRUE(apply_edit(edit_scope(frames.app),
                           engine::edits::Reply{words, "Second-" + note.author, 0, 0}));
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), engine::edits::AddBookmark{{}, words, 0, 0}));
    ASSERT_TRUE(apply_edit(edit_scope(frames.app),
                           engine::edits::AddField{"Applicant-contact-postal-address-line-one-of-"
                                                   "the-residence-in-full",
                                                   {forms::NewFieldKind::Text{}},
                                                   0,
                                                   {10, 10, 90, 30}}));
    for (const SidePanel panel :
         {SidePanel::Comments, SidePanel::Bookmarks, SidePanel::Fields, SidePanel::Search}) {
        show_side_panel(frames.app.workspace, static_cast<std::uint8_t>(panel));
        frames.frame();
        expect_nothing_past_the_panels_edges(frames,
                                             "side panel " + std::string(side_panel_name(panel)));
    }
    // Listed by author, under a heading of the author's name.
    show_side_panel(frames.app.workspace, static_cast<std::uint8_t>(SidePanel::Comments));
    tool_record<CommentsPanelState>(frames.app.documents.tabs[0]).sort_mode =
        CommentSortMode::Author;
    frames.frame();
    expect_nothing_past_the_panels_edges(frames, "comments by author");
}

// Every window but a text box's own and the page area (whose pages may be
// wider than it, and which scrolls sideways).
void expect_nothing_past_any_edge(AppFrames& frames, const std::string& what) {
    frames.frames_until_idle(std::chrono::milliseconds(50), 30);
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (!window->Active || window->Hidden) continue;
        const std::string_view name(window->Name);
        const std::size_t slash = name.rfind('/');
        if (slash != std::string_view::npos && name.substr(slash + 1).starts_with("##")) continue;
        if (name.find("page-view-scope") != std::string_view::npos) continue;
        const float edge = std::min(window->WorkRect.Max.x, window->InnerClipRect.Max.x);
        EXPECT_LE(window->DC.CursorMaxPos.x, edge + 0.5f) << what << ": " << window->Name;
        // An area without a scroll bar shows only what fits its height (an
        // empty item after the last one may stand a line's spacing below);
        // the home page scrolls with floating bars of its own.
        if ((window->Flags & ImGuiWindowFlags_NoScrollbar) != 0 &&
            name.find("/home-scroll") == std::string_view::npos) {
            EXPECT_LE(window->DC.CursorMaxPos.y,
                      window->InnerClipRect.Max.y + ImGui::GetStyle().ItemSpacing.y + 1.0f)
                << what << ": " << window->Name << " (its foot)";
        }
    }
}

// At the window's smallest size (820 by 520) nothing is cut off at an edge:
// the home page and a document in every workspace mode.
TEST(WindowEdges, AtTheSmallestWindowNothingIsCutOff) {
    AppFrames frames{FakeShell(ImVec2(820.0f, 520.0f))};
    frames.start();
    expect_nothing_past_any_edge(frames, "the home page");
    testing::open_one_text_page(frames.app);
    for (const WorkspaceMode mode : {WorkspaceMode::All, WorkspaceMode::Read, WorkspaceMode::Edit,
                                     WorkspaceMode::Convert, WorkspaceMode::Sign}) {
        set_workspace_mode(area_scope(frames.app), mode, true);
        frames.frame();
        expect_nothing_past_any_edge(frames, "mode " + std::string(workspace_mode_name(mode)));
    }
    for (const engine::ToolGroup& group : engine::tool_groups()) {
        open_tools_pane(area_scope(frames.app), group.id);
        frames.frame();
        expect_nothing_past_any_edge(frames, "tools pane " + std::string(group.id));
    }
    for (std::size_t panel = 0; panel < kSidePanelCount; ++panel) {
        show_side_panel(frames.app.workspace, static_cast<std::uint8_t>(panel));
        frames.frame();
        expect_nothing_past_any_edge(
            frames, "side panel " + std::string(side_panel_name(static_cast<SidePanel>(panel))));
    }
}

}  // namespace
}  // namespace ts::ui
