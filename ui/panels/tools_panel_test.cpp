/*
 * Runs the tools panel and its parts in simulated ImGui frames and checks the logged text, the
 * hoverable items and the resulting app state. PanelFrames holds an app and a replaceable body; a
 * first frame() must run before positions are used, because it records where the body began and
 * how wide it was. Tests then find rows with items_at, pick one by its index from the top, and
 * click it. A changed order or number of catalog entries therefore shifts these indices. After a
 * click, a further frame() is usually drawn before the text is read again.
 */
#include "ui/panels/tools_panel.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/tool_catalog.hpp"
#include "ui/app/app.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/forms/form_tool_ids.hpp"
#include "ui/panels/redaction_footer.hpp"
#include "ui/panels/tool_catalog_list.hpp"
#include "ui/panels/tool_group_list.hpp"
#include "ui/testing/docked_panels.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/theme/testing/drawn_glyphs.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

// Frames of one panel body with the texts it logged and where it began.
struct PanelFrames {
    // The display's height limits what items_at can find, so the default is tall enough for the
    // lists measured here.
    explicit PanelFrames(ImVec2 display = ImVec2(320.0f, 1000.0f)) : ui(false, display) {}
    WidgetFrame ui;
    App app = default_app();
    std::string texts;
    ImVec2 origin;
    float width = 0.0f;
    // The lambda holds `this`, so a PanelFrames must not be copied or moved while this body is in
    // use. Tests assign another body to draw one part alone.
    std::function<void()> body = [this] { show_tools_panel(app, theme_palette(ui.context())); };

    // Each run replaces `texts`, so shows() and count() speak only of the latest frame. The origin
    // is taken before the body draws, which makes it the top left corner of the body's first item.
    void frame() {
        ui.frame([&] {
            texts = logged_text([&] {
                origin = ImGui::GetCursorScreenPos();
                width = ImGui::GetContentRegionAvail().x;
                body();
            });
        });
    }
    bool shows(std::string_view text) const { return texts.find(text) != std::string::npos; }
    // The search resumes one character after each match, so a title that is also part of another
    // logged text counts twice.
    std::size_t count(std::string_view text) const {
        std::size_t n = 0;
        for (auto at = texts.find(text); at != std::string::npos; at = texts.find(text, at + 1))
            ++n;
        return n;
    }
    // In the first frame the item under the pointer becomes hovered; the second draws and logs
    // with that state settled.
    void hover(ImVec2 at) {
        ImGui::GetIO().MousePos = at;
        frame();
        frame();
    }
    // Press and release need frames of their own: ImGui finds clicks by comparing the button's
    // state between frames, and its buttons fire on release by default. The pointer is then moved
    // away without another frame, so `texts` still holds the release frame, often drawn before the
    // click's effect shows.
    void click(ImVec2 at) {
        hover(at);
        ImGui::GetIO().MouseDown[0] = true;
        frame();
        ImGui::GetIO().MouseDown[0] = false;
        frame();
        ImGui::GetIO().MousePos = ImVec2(-100.0f, -100.0f);
    }
    // The vertical centre of each hoverable item met going down at `x`.
    std::vector<float> items_at(float x) {
        std::vector<float> centres;
        ImGuiID last = 0;
        float top = 0.0f;
        // An item still hovered at the last step is not reported, since a centre is stored only
        // once the hovered id changes.
        for (float y = 0.0f; y < ImGui::GetIO().DisplaySize.y; y += 2.0f) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            frame();
            const ImGuiID id = ImGui::GetHoveredID();
            if (id != last) {
                // `y` is already past the item, so its last hit was 2 points higher: hovered from
                // 40 to 64 and left at 66, it gives (40 + 66 - 2) / 2 = 52.
                if (last != 0) centres.push_back((top + y - 2.0f) / 2.0f);
                top = y;
                last = id;
            }
        }
        ImGui::GetIO().MousePos = ImVec2(-100.0f, -100.0f);
        return centres;
    }
    // A document of `pages` pages in the active tab.
    DocumentTab& open_document(std::size_t pages = 3) {
        engine::Session session = testing::session_with("/tmp/report.pdf", pages);
        // The page records are read here because the next line moves the session away.
        std::vector<PageInfo> infos = session_pages(session);
        const DocumentId id = engine::add_session(app.documents.engine, std::move(session));
        app.documents.tabs.push_back(new_tab(id, std::move(infos), app.documents.default_view));
        app.documents.active_tab = app.documents.tabs.size() - 1;
        // Treat the reference as valid only until another tab is added.
        return app.documents.tabs.back();
    }
    // The header buttons are 26 points square, so their centres lie 13 points in from the edges.
    // This holds when the header is the first thing the body draws, and after at least one
    // frame().
    ImVec2 header_back() const { return ImVec2(origin.x + 13.0f, origin.y + 13.0f); }
    ImVec2 header_close() const { return ImVec2(origin.x + width - 13.0f, origin.y + 13.0f); }
};

// The first `n` titles in catalog order; `n` must not exceed the number of groups, as the index is
// not checked.
std::vector<std::string> catalog_titles(std::size_t n) {
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < n; ++i) titles.emplace_back(engine::tool_groups()[i].title);
    return titles;
}

TEST(ToolCatalogList, CollapsedShowsFourteenGroupsExpandedAll) {
    PanelFrames panel;
    panel.frame();
    EXPECT_TRUE(panel.shows("All tools"));
    // Exactly one occurrence catches a group that is missing as well as one listed twice.
    for (const std::string& title : catalog_titles(14)) EXPECT_EQ(panel.count(title), 1u) << title;
    EXPECT_FALSE(panel.shows("Use print production"));
    EXPECT_FALSE(panel.shows("AI assistant"));
    EXPECT_TRUE(panel.shows("View more"));
    // The first group's title must not turn up again after the last collapsed one, so the list is
    // not repeated below itself.
    const auto last = panel.texts.find("Use a certificate");
    EXPECT_EQ(panel.texts.find("Export a PDF", last), std::string::npos);

    // The list's state lives in the app's panels record, so setting it here has the effect of
    // pressing the link.
    panel.app.panels.tool_lists_expanded = true;
    panel.frame();
    for (const std::string& title : catalog_titles(23)) EXPECT_EQ(panel.count(title), 1u) << title;
    EXPECT_TRUE(panel.shows("View less"));
    // The only badge is the assistant's, beside its title at the list's end.
    EXPECT_EQ(panel.count("Optional"), 1u);
    EXPECT_TRUE(panel.shows("AI assistant\nOptional\n"));
}

TEST(ToolCatalogList, ViewMoreFlipsTheList) {
    PanelFrames panel;
    panel.frame();
    const std::vector<float> rows = panel.items_at(panel.origin.x + 20.0f);
    // The header's close button is at the right; here: 14 rows and the link.
    ASSERT_EQ(rows.size(), 15u);
    // The link follows the 14 rows, so it is the last item found.
    panel.click(ImVec2(panel.origin.x + 20.0f, rows.back()));
    EXPECT_TRUE(panel.app.panels.tool_lists_expanded);
    // The click's own frames may have logged the collapsed list, so the expanded one is read from
    // a new frame.
    panel.frame();
    EXPECT_TRUE(panel.shows("AI assistant"));
}

TEST(ToolCatalogList, PlannedPillOnlyWhileHovered) {
    PanelFrames panel;
    panel.frame();
    const std::vector<float> rows = panel.items_at(panel.origin.x + 20.0f);
    ASSERT_GE(rows.size(), 14u);
    EXPECT_FALSE(panel.shows("Planned"));
    panel.hover(ImVec2(panel.origin.x + 20.0f, rows[2]));  // Edit a PDF
    EXPECT_TRUE(panel.shows("Planned \u00B7 M7"));
    // Moving on to an available group shows that the pill goes away with the pointer.
    panel.hover(ImVec2(panel.origin.x + 20.0f, rows[0]));  // Export a PDF
    EXPECT_FALSE(panel.shows("Planned"));
}

TEST(ToolCatalogList, HoverTexts) {
    const engine::ToolGroup& edit = *engine::tool_group("edit");
    EXPECT_EQ(catalog_hover_text(edit, false),
              "Planned for milestone M7 - open to see what it will include");
    // With the flag set, the group's title and " - " come before the same sentence.
    EXPECT_EQ(catalog_hover_text(edit, true),
              "Edit a PDF - Planned for milestone M7 - open to see what it will include");
    EXPECT_EQ(catalog_hover_text(*engine::tool_group("ai"), false),
              "Optional: needs an AI provider you configure");
    EXPECT_EQ(catalog_hover_text(*engine::tool_group("export"), false), "Available");
    EXPECT_EQ(planned_pill_text("M11"), "Planned \u00B7 M11");
}

TEST(ToolCatalogList, OrganizeOpensThePageGridOtherGroupsLeaveIt) {
    PanelFrames panel;
    DocumentTab& tab = panel.open_document(4);
    // Page 2 is current while page 0 is selected, so the checks below can tell a target taken from
    // the current page from a default of 0, and see that the selection was dropped.
    tab.view.current_page = 2;
    tab.selected_pages = {0};
    panel.frame();
    const std::vector<float> rows = panel.items_at(panel.origin.x + 20.0f);
    ASSERT_GE(rows.size(), 14u);
    // Emptied so that the comparison below sees only what this click queued.
    panel.app.workspace.panel_reveal_queue.clear();
    panel.click(ImVec2(panel.origin.x + 20.0f, rows[5]));  // Organize pages
    EXPECT_EQ(panel.app.workspace.tools_pane, "organize");
    EXPECT_TRUE(panel.app.workspace.tools_panel_open);
    EXPECT_EQ(panel.app.workspace.panel_reveal_queue, std::vector<PanelId>{PanelId::Tools});
    EXPECT_TRUE(panel.app.documents.tabs[0].page_grid);
    EXPECT_EQ(panel.app.documents.tabs[0].page_grid_target, 2u);
    EXPECT_FALSE(panel.app.documents.tabs[0].selected_pages.contains(0));
    // The organize panel replaces the catalog.
    panel.frame();
    EXPECT_TRUE(panel.shows("Organize pages"));
    EXPECT_FALSE(panel.shows("All tools"));

    // Another group from the list takes the tab out of its page grid.
    panel.body = [&] {
        const auto opened = show_tool_catalog(panel.app.panels.tool_lists_expanded,
                                              theme_palette(panel.ui.context()));
        if (opened) open_tools_pane(area_scope(panel.app), *opened);
    };
    panel.frame();
    // This body has no header above the list, so the rows stand higher than before and are
    // measured again.
    const std::vector<float> list = panel.items_at(panel.origin.x + 20.0f);
    panel.click(ImVec2(panel.origin.x + 20.0f, list[9]));  // Redact a PDF
    EXPECT_EQ(panel.app.workspace.tools_pane, "redact");
    EXPECT_FALSE(panel.app.documents.tabs[0].page_grid);
}

TEST(ToolsPane, BackReturnsToAllToolsCloseKeepsTheGroup) {
    PanelFrames panel;
    panel.app.workspace.tools_pane = "export";
    panel.app.workspace.mode = WorkspaceMode::Convert;
    panel.frame();
    EXPECT_TRUE(panel.shows("Export a PDF"));
    EXPECT_TRUE(panel.shows("Microsoft Word (.docx)"));
    // Close comes first because it leaves the group in place; after Back there would be no group
    // left to check.
    panel.click(panel.header_close());
    EXPECT_FALSE(panel.app.workspace.tools_panel_open);
    EXPECT_EQ(panel.app.workspace.tools_pane, "export");
    EXPECT_EQ(panel.app.workspace.mode, WorkspaceMode::Convert);
    // The body calls the panel directly, whatever tools_panel_open says, so the back button can
    // still be pressed after the close.
    panel.click(panel.header_back());
    EXPECT_EQ(panel.app.workspace.tools_pane, std::nullopt);
    EXPECT_EQ(panel.app.workspace.mode, WorkspaceMode::All);
    panel.frame();
    EXPECT_TRUE(panel.shows("All tools"));
}

TEST(ToolsPane, UnknownGroupClearsItself) {
    PanelFrames panel;
    panel.app.workspace.tools_pane = "no-such-group";
    panel.frame();
    EXPECT_EQ(panel.app.workspace.tools_pane, std::nullopt);
    // The frame that finds the unknown id only clears it; the catalog appears in the next one.
    EXPECT_FALSE(panel.shows("All tools"));
    panel.frame();
    EXPECT_TRUE(panel.shows("All tools"));
}

TEST(ToolsPane, PlannedGroupShowsTheMilestoneNotice) {
    PanelFrames panel;
    // "edit" has the Planned status that makes the lead draw the notice, while "export", shown
    // next, is available and gets none.
    panel.app.workspace.tools_pane = "edit";
    panel.frame();
    EXPECT_TRUE(panel.shows("Coming in milestone M7. Items marked Ready work today."));
    panel.app.workspace.tools_pane = "export";
    panel.frame();
    EXPECT_FALSE(panel.shows("Coming in milestone"));
}

// The R of "Ready" is the notice's only one.
TEST(ToolsPane, TheMilestoneNoticeIsDrawnAtTwelvePoints) {
    PanelFrames panel;
    panel.body = [&] { milestone_notice("M7", theme_palette(panel.ui.context())); };
    panel.frame();
    panel.frame();
    const FontRef notice = font_for(panel.ui.context(), FontId{12.0f});
    ASSERT_NE(notice.font, nullptr);
    const std::vector<testing::DrawnGlyph> drawn = testing::drawn_glyphs(notice, 'R');
    ASSERT_EQ(drawn.size(), 1u);
    // The expected height is the glyph's own height scaled to the drawn size: 10 points high in a
    // font baked at 16 and drawn at 12 gives 10 * 12 / 16 = 7.5.
    const ImFontGlyph* glyph = notice.font->FindGlyphNoFallback('R');
    EXPECT_NEAR(drawn[0].rect.GetHeight(),
                (glyph->Y1 - glyph->Y0) * notice.size / notice.font->FontSize, 0.01);
}

TEST(ToolsPane, StampAndMeasureDrawNoToolList) {
    PanelFrames panel;
    panel.app.workspace.tools_pane = "stamp";
    panel.frame();
    EXPECT_TRUE(panel.shows("Choose a stamp, then click on the page to place it."));
    // A tool row's label would be logged if the list were drawn; its absence shows that the pane
    // ended with the lead.
    EXPECT_FALSE(panel.shows("Stamp palette"));
    panel.app.workspace.tools_pane = "measure";
    panel.frame();
    EXPECT_TRUE(panel.shows("Measure objects"));
    EXPECT_FALSE(panel.shows("Distance"));
    // Nothing under the header takes a click.
    EXPECT_EQ(panel.items_at(panel.origin.x + 100.0f).size(), 0u);
}

TEST(ToolsPane, ClickedToolIsExplained) {
    PanelFrames panel;
    panel.app.workspace.tools_pane = "javascript";
    panel.frame();
    // At 20 points the sweep would also meet the header's back button; at 100 it finds only the
    // rows.
    const std::vector<float> rows = panel.items_at(panel.origin.x + 100.0f);
    ASSERT_EQ(rows.size(), 3u);  // Console, Document JavaScripts, Document actions
    // Checked before the click, so that a notice found afterwards must come from it.
    EXPECT_EQ(panel.app.notice.notice, std::nullopt);
    panel.click(ImVec2(panel.origin.x + 100.0f, rows[0]));
    // Either a notice or a requested dialog proves that the command got through, whichever way it
    // is answered.
    EXPECT_TRUE(panel.app.notice.notice || panel.app.requests.dialog)
        << "the command was handed on";
}

// The height of the Redact list's scroll area inside a panel of `height`.
float redact_list_height(float height) {
    PanelFrames panel(ImVec2(320.0f, height + 40.0f));
    panel.app.workspace.tools_pane = "redact";
    panel.body = [&] {
        // A child of fixed height makes the room the panel measures depend on `height` and not on
        // the display.
        ImGui::BeginChild("short", ImVec2(0.0f, height), false);
        show_tools_panel(panel.app, theme_palette(panel.ui.context()));
        ImGui::EndChild();
    };
    panel.frame();
    // ImGui builds a child window's name from its parent's name, its label and its id, so the
    // label is looked for inside the name. Only a window drawn in this frame is active.
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (std::string_view(window->Name).find("tool-group-body") != std::string_view::npos &&
            window->Active) {
            return window->Size.y;
        }
    }
    // No match gives -1, which fails each of the comparisons made with the result.
    return -1.0f;
}

TEST(ToolsPane, RedactListKeepsEightyPoints) {
    // The header's row alone takes 26 of the 100 points, and 74 - 52 = 22 is already below the
    // floor, so the list gets exactly 80.
    EXPECT_EQ(redact_list_height(100.0f), 80.0f);
    const float tall = redact_list_height(700.0f);
    EXPECT_GT(tall, 400.0f);
    // The list is below 648 because the header takes its share before the footer's room is
    // subtracted.
    EXPECT_LT(tall, 700.0f - 52.0f);
}

TEST(ToolGroupList, FillAndSignRowsThenTheSavedSignatureAndInitials) {
    PanelFrames panel;
    testing::open_one_text_page(panel.app);  // the tools act on a document
    panel.app.workspace.tools_pane = "fill_sign";
    panel.frame();
    std::size_t last = 0;
    for (const char* label : {"Add text", "Checkmark", "Cross", "Dot", "Line", "Date"}) {
        // Starting from the previous match makes the order count, and the newline keeps a label
        // from matching the start of a longer line.
        const auto at = panel.texts.find(std::string(label) + "\n", last);
        ASSERT_NE(at, std::string::npos) << label;
        last = at;
    }
    for (const char* label : {"Signature", "Initials", "Change signature", "Change initials"}) {
        EXPECT_FALSE(panel.shows(label)) << label;
    }
    // Below the six tools, "Add signature" opens the capture dialog.
    const std::vector<float> rows = panel.items_at(panel.origin.x + 100.0f);
    ASSERT_GE(rows.size(), 7u);
    // Six tool rows take the indices 0 to 5, so index 6 is the first entry of the signature rail.
    panel.click(ImVec2(panel.origin.x + 100.0f, rows[6]));
    ASSERT_TRUE(panel.app.fill_sign.capture) << "the signature's capture opened";
    EXPECT_FALSE(panel.app.fill_sign.capture->initials);
    EXPECT_EQ(panel.app.workspace.page_tool,
              (PageTool{PageToolKind::FillSign, kFillSignSignature, 0}));

    // Once saved, a card takes the button's place; a click on it chooses
    // the tool without a dialog.
    panel.app.fill_sign.capture.reset();
    panel.app.requests.dialog.reset();
    panel.app.workspace.page_tool = PageTool::Select;
    panel.app.user_settings.signature = TypedGraphic{"Ada"};
    // The card has to be drawn once in place of the button before the rows are measured.
    panel.frame();
    const std::vector<float> with_card = panel.items_at(panel.origin.x + 100.0f);
    ASSERT_GE(with_card.size(), 7u);
    panel.click(ImVec2(panel.origin.x + 100.0f, with_card[6]));
    EXPECT_EQ(panel.app.workspace.page_tool,
              (PageTool{PageToolKind::FillSign, kFillSignSignature, 0}));
    EXPECT_FALSE(panel.app.fill_sign.capture) << "the saved signature is used";
}

TEST(ToolGroupList, BadgesByState) {
    const ThemePalette& p = light_palette();
    // Empty braces leave the status at its default, which gets the "Ready" badge. A planned tool
    // shows its milestone as the badge text, and an optional one shows "AI".
    const engine::Tool ready{{}, "Ready tool", "x", "a.b", {}};
    const engine::Tool planned{{engine::ToolStatus::Kind::Planned, "M10"}, "Later", "x", "a.c", {}};
    const engine::Tool optional{{engine::ToolStatus::Kind::Optional, {}}, "AI", "x", "a.d", {}};
    const ToolBadge r = tool_badge(ready, p);
    EXPECT_EQ(r.text, "Ready");
    // The ready colours are compared as literal values, so a change to them in the light palette
    // or in tool_badge shows up here; the other badges are compared with the palette's own
    // entries.
    EXPECT_EQ(r.text_colour, (Color32{30, 123, 67, 255}));
    EXPECT_EQ(r.fill, (Color32{221, 243, 228, 255}));
    EXPECT_EQ(tool_badge(planned, p).text, "M10");
    EXPECT_EQ(tool_badge(planned, p).fill, p.active_bg);
    EXPECT_EQ(tool_badge(optional, p).text, "AI");
    EXPECT_EQ(tool_badge(optional, p).text_colour, p.text_secondary);
}

// The "Edit a PDF" group's list drawn in a panel, with its rows' heights.
struct EditGroupList {
    PanelFrames panel;
    std::optional<std::string_view> chosen;
    const engine::ToolGroup& edit = *engine::tool_group("edit");
    std::vector<float> rows;

    // Draws the list once and measures its rows. The sweep moves the pointer but presses nothing,
    // so `chosen` is still empty when a test starts. The body holds `this`, so the object has to
    // stay where it was made.
    EditGroupList() {
        panel.body = [this] {
            show_tool_group_list(edit, theme_palette(panel.ui.context()), chosen,
                                 panel.app.documents, panel.app.combine);
        };
        panel.frame();
        rows = panel.items_at(panel.origin.x + 100.0f);
    }
};

TEST(ToolGroupList, VariantRowOpensItsMenuAndChoosesNothingItself) {
    EditGroupList list;
    PanelFrames& panel = list.panel;
    const std::vector<float>& rows = list.rows;
    std::optional<std::string_view>& chosen = list.chosen;
    ASSERT_EQ(rows.size(), 14u);
    panel.click(ImVec2(panel.origin.x + 100.0f, rows[8]));  // Header and footer
    EXPECT_EQ(chosen, std::nullopt);
    // With the any-id flag ImGui ignores the id passed, so this asks whether some popup is open.
    EXPECT_TRUE(ImGui::IsPopupOpen(ImGuiID{0}, ImGuiPopupFlags_AnyPopupId));
    // A click outside an open menu dismisses it, so the row is clicked a second time to be pressed
    // itself.
    panel.click(ImVec2(panel.origin.x + 100.0f, rows[7]));  // elsewhere: Image
    panel.click(ImVec2(panel.origin.x + 100.0f, rows[7]));
    EXPECT_EQ(chosen, "edit.image");
}

TEST(ToolGroupList, ARowsTooltipIsItsLabelThenItsCommandId) {
    const engine::ToolGroup& edit = *engine::tool_group("edit");
    // The tool is picked by position, so its command is asserted first; a reordered catalog then
    // stops the test here.
    const engine::Tool& image = edit.sections[1].tools[1];
    ASSERT_EQ(image.command, "edit.image");
    const std::string tip = tool_row_tooltip(image);
    EXPECT_EQ(tip, "Image - edit.image");

    // The row shows it once the pointer has rested there.
    EditGroupList list;
    PanelFrames& panel = list.panel;
    const std::vector<float>& rows = list.rows;
    ASSERT_EQ(rows.size(), 14u);
    panel.hover(ImVec2(panel.origin.x + 100.0f, rows[7]));
    const auto tooltip = [] {
        // ImGui keeps a tooltip's window after it has gone, so finding it by name is not enough;
        // it must be active in this frame.
        const ImGuiWindow* window = ImGui::FindWindowByName("##Tooltip_00");
        return window && window->Active ? window : nullptr;
    };
    // The tooltip waits for the pointer to rest, so frames are run until it appears, 120 at most.
    for (int n = 0; n < 120 && !tooltip(); ++n) panel.frame();
    ASSERT_TRUE(tooltip());
    panel.frame();  // sized to its text
    // The tooltip's text is checked through its width: the content must be as wide as the expected
    // string, give or take a point for rounding.
    EXPECT_NEAR(tooltip()->ContentSize.x, ImGui::CalcTextSize(tip.c_str()).x, 1.0f);
}

TEST(ToolGroupList, HeaderAndFooterMenuWithoutATab) {
    PanelFrames panel;
    const engine::Tool& tool = engine::tool_group("edit")->sections[1].tools[2];
    // The tool's own command goes first, then its variants; the order matters because the first id
    // is treated differently without a tab.
    std::vector<std::string_view> ids{tool.command};
    ids.insert(ids.end(), tool.related_commands.begin(), tool.related_commands.end());
    const std::vector<VariantEntry> entries =
        variant_entries(ids, panel.app.documents, panel.app.combine);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].id, "edit.header_footer");
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_FALSE(entries[1].enabled);
    EXPECT_FALSE(entries[2].enabled);
    // The unknown id is dropped from the result, yet it still counts as the first of the list:
    // "remove" becomes entry 0 of the result and stays disabled because it was second in the
    // input.
    const std::vector<std::string_view> unknown{"no.such", "edit.header_footer.remove"};
    const auto known = variant_entries(unknown, panel.app.documents, panel.app.combine);
    ASSERT_EQ(known.size(), 1u);
    EXPECT_FALSE(known[0].enabled) << "only the list's first id is enabled without a tab";
}

TEST(FormPreviewToggle, PreviewPicksTheSelectToolEndingLeavesIt) {
    PanelFrames panel;
    PageTool tool = PageTool::FormField;
    bool preview = false;
    panel.body = [&] { form_preview_toggle(tool, preview); };
    panel.frame();
    // The toggle is the first thing drawn, so a point 20 to the right and 14 down from the origin
    // falls on it.
    const ImVec2 button(panel.origin.x + 20.0f, panel.origin.y + 14.0f);
    panel.click(button);
    EXPECT_TRUE(preview);
    EXPECT_EQ(tool, PageTool::Select);
    // A tool other than Select is set before the preview ends; otherwise a second switch to Select
    // would go unnoticed.
    tool = PageTool::Hand;
    panel.click(button);
    EXPECT_FALSE(preview);
    EXPECT_EQ(tool, PageTool::Hand);
}

TEST(RedactionFooter, CountTexts) {
    // No marks gives no text at all instead of "0 marks".
    EXPECT_EQ(mark_count_text(0), std::nullopt);
    EXPECT_EQ(mark_count_text(1), "1 mark");
    EXPECT_EQ(mark_count_text(2), "2 marks");
    // The number is written without a thousands separator.
    EXPECT_EQ(mark_count_text(1000), "1000 marks");
}

TEST(RedactionFooter, ButtonsChooseTheirCommandsOnlyWithMarks) {
    PanelFrames panel;
    std::uint64_t marks = 0;
    std::optional<std::string_view> chosen;
    panel.body = [&] {
        show_redaction_marks_footer(marks, theme_palette(panel.ui.context()), chosen);
    };
    // A frame must run before the origin is read, so the lambda draws one first and lets `y` stay
    // const.
    const float y = [&] {
        panel.frame();
        return panel.origin.y + 14.0f;
    }();
    const float right = panel.origin.x + panel.width;
    const ImVec2 redact(right - 20.0f, y);
    // "Redact all" ends at the right edge, so going left by its width and 20 points more passes
    // the gap and lands on the clear button.
    const ImVec2 clear(right - dialog_button_width("Redact all") - 20.0f, y);
    EXPECT_FALSE(panel.shows("mark"));
    panel.click(redact);
    panel.click(clear);
    EXPECT_EQ(chosen, std::nullopt) << "disabled without marks";
    // The body holds `marks` by reference, so the next frame draws the footer with the new count.
    marks = 2;
    panel.frame();
    EXPECT_TRUE(panel.shows("2 marks"));
    // Clear is pressed before redact, so each press has to replace the value `chosen` held.
    panel.click(clear);
    EXPECT_EQ(chosen, "redact.clear");
    panel.click(redact);
    EXPECT_EQ(chosen, "redact.apply");
}

TEST(OrganizePanel, CloseFallsBackToTheModeGroupBackToAllTools) {
    PanelFrames panel;
    panel.open_document().page_grid = true;
    panel.app.workspace.mode = WorkspaceMode::Sign;
    panel.app.workspace.tools_pane = "organize";
    panel.frame();
    EXPECT_TRUE(panel.shows("Organize pages"));
    // Unlike the close button of a plain group pane, this one leaves the panel open: it ends the
    // page grid and shows the group of the mode, which for Sign is "fill_sign".
    panel.click(panel.header_close());
    EXPECT_EQ(panel.app.workspace.tools_pane, "fill_sign");
    EXPECT_FALSE(panel.app.documents.tabs[0].page_grid);
    EXPECT_TRUE(panel.app.workspace.tools_panel_open);
    EXPECT_EQ(panel.app.workspace.mode, WorkspaceMode::Sign);

    // The grid is switched on again to show that Back ends it too, but clears the group and sets
    // the mode to All.
    panel.app.documents.tabs[0].page_grid = true;
    panel.frame();
    panel.click(panel.header_back());
    EXPECT_EQ(panel.app.workspace.tools_pane, std::nullopt);
    EXPECT_FALSE(panel.app.documents.tabs[0].page_grid);
    EXPECT_EQ(panel.app.workspace.mode, WorkspaceMode::All);
}

TEST(OrganizePanel, WithoutATabTheGroupPaneShows) {
    PanelFrames panel;
    panel.app.workspace.tools_pane = "organize";
    panel.frame();
    // There is no tab whose grid could be organized, so the group's ordinary pane with its tool
    // rows is drawn.
    EXPECT_TRUE(panel.shows("Page grid"));
}

TEST(OrganizePanel, ActionsReachTheTabOrTheCommands) {
    PanelFrames panel;
    DocumentTab& tab = panel.open_document();
    hand_on_organize_action(panel.app, tab, engine::DocumentEdit{engine::edits::DeletePages{{0}}});
    // A tab holds one pending edit, so the second replaces the first and the pages checked below
    // are {1}, not {0, 1}.
    hand_on_organize_action(panel.app, tab, engine::DocumentEdit{engine::edits::DeletePages{{1}}});
    ASSERT_TRUE(tab.pending_edit);
    ASSERT_NE(tab.pending_edit->as<engine::edits::DeletePages>(), nullptr);
    EXPECT_EQ(tab.pending_edit->as<engine::edits::DeletePages>()->pages,
              std::vector<std::uint64_t>{1});
    hand_on_organize_action(panel.app, tab, QueuedTabAction{3, 7, false, {}});
    EXPECT_EQ(tab.queued_action, (QueuedTabAction{3, 7, false, {}}));
    // An empty action must change nothing: the queued action stays as it was and no notice
    // appears.
    hand_on_organize_action(panel.app, tab, std::monostate{});
    EXPECT_EQ(tab.queued_action, (QueuedTabAction{3, 7, false, {}}));
    // Checked just before the unknown command, so the notice that follows can only come from it.
    EXPECT_EQ(panel.app.notice.notice, std::nullopt);
    hand_on_organize_action(panel.app, tab, std::string_view("no.such.command"));
    EXPECT_NE(panel.app.notice.notice, std::nullopt);
}

TEST(PanelBody, StaleOrganizeGroupFallsBackAndInspectorKeepsItsRect) {
    PanelFrames panel;
    panel.open_document();
    panel.app.workspace.mode = WorkspaceMode::Edit;
    panel.app.workspace.tools_pane = "organize";  // the tab is not in its page grid
    panel.body = [&] { inspector_panel_body(panel.app, Color32{}, PanelId::Tools); };
    panel.frame();
    // The stale group gives way to the default of the mode: "edit" for Edit here, and none for All
    // below, which brings back the catalog.
    EXPECT_EQ(panel.app.workspace.tools_pane, "edit");
    panel.app.workspace.mode = WorkspaceMode::All;
    panel.app.workspace.tools_pane = "organize";
    panel.frame();
    EXPECT_EQ(panel.app.workspace.tools_pane, std::nullopt);
    EXPECT_TRUE(panel.shows("All tools"));

    panel.body = [&] { inspector_panel_body(panel.app, Color32{}, static_cast<PanelId>(7)); };
    panel.frame();
    // The body's rectangle is looked up in the context's memory under kInspectorBodyKey; it must
    // exist, start at the panel's left edge and have a real height.
    const ImRect* rect = memory_get<ImRect>(panel.ui.context(), memory_id(kInspectorBodyKey));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->Min.x, panel.origin.x);
    EXPECT_GT(rect->GetHeight(), 100.0f);
}

// The panel's area has no padding of its own, but a menu opened in it keeps
// the theme's: without it, a tool's variants stood against the menu's left
// edge and the last was cut off by its rounded bottom.
TEST(PanelBody, AToolsVariantMenuKeepsTheThemesPadding) {
    PanelFrames panel;
    panel.open_document();
    panel.app.workspace.mode = WorkspaceMode::Edit;
    panel.app.workspace.tools_pane = "edit";
    panel.body = [&] { inspector_panel_body(panel.app, Color32{}, PanelId::Tools); };
    panel.frame();
    const std::vector<float> rows = panel.items_at(panel.origin.x + 100.0f);
    ASSERT_EQ(rows.size(), 14u);
    panel.click(ImVec2(panel.origin.x + 100.0f, rows[9]));  // Watermark
    panel.frame();  // a menu takes its size in its second frame
    panel.frame();
    const ImVector<ImGuiPopupData>& popups = ImGui::GetCurrentContext()->OpenPopupStack;
    // Exactly one popup is open, so the last on the stack is the variant menu.
    ASSERT_EQ(popups.Size, 1);
    const ImGuiWindow* menu = popups.back().Window;
    ASSERT_NE(menu, nullptr);
    const ImVec2 theme = ImGui::GetStyle().WindowPadding;
    // The panel's own padding is zero, so the comparisons below would prove nothing if the theme's
    // were zero too.
    EXPECT_GT(theme.x, 0.0f);
    EXPECT_EQ(menu->WindowPadding.x, theme.x);
    EXPECT_EQ(menu->WindowPadding.y, theme.y);
    // CursorMaxPos is the lowest point the content reached. For a menu at y 100, 80 high with a
    // padding of 8, the entries must end by 100 + 80 - 8 = 172, with half a point allowed for
    // rounding.
    EXPECT_LE(menu->DC.CursorMaxPos.y, menu->Pos.y + menu->Size.y - theme.y + 0.5f)
        << "the last entry stays clear of the bottom edge";
}

}  // namespace
}  // namespace ts::ui
