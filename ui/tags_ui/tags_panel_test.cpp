// The Tags panel and its properties editor in headless frames: what the list
// shows while searching and collapsing, which buttons may be clicked, and
// the edits the clicks hand back.
#include "ui/tags_ui/tags_panel.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "ui/tags_ui/tag_properties.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/testing/drawn_glyphs.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {
namespace {

namespace edits = engine::edits;
using a11y::TagProperty;

// Builds one list entry as a tree walk would list it, with the depth before the parent's number.
// An absent title and an empty one stay different values, since the label and the property edits
// have to treat both as no title.
TagEntry tag(std::uint32_t number, std::string type, std::uint64_t depth,
             std::optional<std::uint32_t> parent, std::optional<std::string> title = {},
             std::optional<std::uint64_t> page = {}) {
    TagEntry entry;
    entry.number = number;
    entry.tag_type = std::move(type);
    entry.depth = depth;
    // The parent is named by reference with generation 0, so it only links up when the list holds
    // an entry with that number and generation. Nothing here checks that it does, and one test
    // relies on that.
    if (parent) entry.parent = cos::Reference{*parent, 0};
    entry.title = std::move(title);
    entry.page_index = page;
    return entry;
}

// Document(1) > Sect(2) > {Figure(3), P(4)}; Part(5) > {Figure(6) "Chart",
// P(7) "Figure notes"}; Div(8) > P(9).
std::vector<TagEntry> sample_tags() {
    // Document order, each parent before its children, and each index one less than the tag's
    // number: index 3 is tag 4. The tests use both forms, so a tag put in the middle would shift
    // the expected indexes.
    return {
        tag(1, "Document", 0, {}),         tag(2, "Sect", 1, 1),  tag(3, "Figure", 2, 2, {}, 0),
        tag(4, "P", 2, 2, "", 1),          tag(5, "Part", 0, {}), tag(6, "Figure", 1, 5, "Chart"),
        tag(7, "P", 1, 5, "Figure notes"), tag(8, "Div", 0, {}),  tag(9, "P", 1, 8)};
}

// A collapsed tag is skipped over only while there is no query. A search ignores the collapsed
// set, as a match under a closed parent would otherwise stay out of sight.
TEST(TagRows, ASearchShowsEveryMatchWithItsAncestorsEvenUnderCollapsedTags) {
    const std::vector<TagEntry> tags = sample_tags();
    const std::vector<std::size_t> all{0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(shown_tag_rows(tags, "", {}), all);
    // Indexes 2 and 5 match by type and 6 by its title "Figure notes". 0 and 1 come in as
    // ancestors of 2, and 4 as the parent of 5 and 6. Index 3, a P with an empty title, is left
    // out although its sibling matches.
    const std::vector<std::size_t> figures{0, 1, 2, 4, 5, 6};
    EXPECT_EQ(shown_tag_rows(tags, "figure", {}), figures);
    EXPECT_EQ(shown_tag_rows(tags, "figure", {{1, 0}, {2, 0}}), figures);
    EXPECT_TRUE(shown_tag_rows(tags, "nowhere", {}).empty());
    // Collapsing a top tag hides everything up to the next top tag.
    EXPECT_EQ(shown_tag_rows(tags, "", {{1, 0}}), (std::vector<std::size_t>{0, 4, 5, 6, 7, 8}));
    // The collapsed tags keep their own rows: Sect hides indexes 2 and 3, Div hides 8, and the
    // other six stay.
    EXPECT_EQ(shown_tag_rows(tags, "", {{2, 0}, {8, 0}}),
              (std::vector<std::size_t>{0, 1, 4, 5, 6, 7}));
}

// The tree comes from a document, so a parent link may lead nowhere or in a circle. The walk up
// from a match has to end in both cases, and must not grow with the depth of the tree.
TEST(TagRows, AnAncestorWalkEndsAtAMissingParentAndAfterItsStepLimit) {
    std::vector<TagEntry> chain;
    // A single line of descent: tag i has parent i - 1, and the last one alone matches "figure".
    for (std::uint32_t i = 1; i <= 400; ++i)
        chain.push_back(tag(i, i == 400 ? "Figure" : "Div", i - 1,
                            i == 1 ? std::nullopt : std::optional<std::uint32_t>(i - 1)));
    // The match itself plus 256 ancestors, 257 rows: tags 144 to 400. The upper 143 are not
    // reached, although they are ancestors too.
    EXPECT_EQ(shown_tag_rows(chain, "figure", {}).size(), kTagAncestorSteps + 1);
    // A parent named but not listed, and a tag that is its own parent.
    const std::vector<TagEntry> odd{tag(1, "Figure", 3, 77), tag(2, "Figure", 1, 2)};
    // Tag 1 names parent 77, which is not in the list, and tag 2 names itself. Both matches are
    // still shown, and the second one only once.
    EXPECT_EQ(shown_tag_rows(odd, "figure", {}), (std::vector<std::size_t>{0, 1}));
}

TEST(TagRows, SiblingsShareTheParentAndTopLevelTagsHaveNone) {
    const std::vector<TagEntry> tags = sample_tags();
    // Being next to each other in the list is not enough: indexes 3 and 5 have nearer neighbours
    // under other parents, which do not count. Indexes 0 and 4 are both top-level and still get no
    // siblings.
    const struct {
        std::size_t index;
        std::optional<std::size_t> previous, next;
    } cases[] = {{0, {}, {}}, {4, {}, {}}, {2, {}, 3},  {3, 2, {}},
                 {5, {}, 6},  {6, 5, {}},  {8, {}, {}}, {1, {}, {}}};
    for (const auto& c : cases) {
        const TagSiblings siblings = tag_siblings(tags, c.index);
        EXPECT_EQ(siblings.previous, c.previous) << c.index;
        EXPECT_EQ(siblings.next, c.next) << c.index;
    }
}

TEST(TagRows, RowsAndContentLinesNameWhatTheUserLooksFor) {
    // The type comes first, then the title if it has any text. The object number 12 is not part of
    // the label.
    EXPECT_EQ(tag_row_label(tag(12, "Figure", 0, {}, "Chart")), "Figure · Chart");
    EXPECT_EQ(tag_row_label(tag(12, "Figure", 0, {}, "")), "Figure");
    EXPECT_EQ(tag_row_label(tag(7, "P", 0, {})), "P");
    // The item holds a zero-based page, the text and the MCID. Page 1 is written as page 2, and
    // the text is trimmed at both ends.
    EXPECT_EQ(tag_content_line({1, "  Hello  ", 3}), "MCID 3 · Go to page 2 · Hello");
    // A part that is missing, or blank after trimming, is dropped together with its separator, so
    // no dangling dot is left.
    EXPECT_EQ(tag_content_line({std::nullopt, " \n ", 4}), "MCID 4");
    EXPECT_EQ(tag_content_line({std::nullopt, "x", 5}), "MCID 5 · x");
}

// The edit is the difference between the texts in the boxes and the entry. No difference gives no
// edit, one gives a plain SetTagProperty, and several give a Batch, so that they travel as one
// edit.
TEST(TagProperties, TheSaveEditHoldsOnlyWhatChangedInPropertyOrder) {
    TagEntry entry = tag(4, "P", 1, 2, "Intro");
    entry.lang = "en";
    const TagPropertyTexts loaded = tag_properties_of(entry);
    EXPECT_EQ(loaded, (TagPropertyTexts{"P", "Intro", "", "", "en"}));
    EXPECT_FALSE(build_tag_properties_edit(loaded, entry)) << "nothing changed";

    TagPropertyTexts both = loaded;
    // The language is changed before the title, yet the batch below has the title first: the order
    // follows the properties, not the order in which they were changed.
    both.language = "de";
    both.title = "Start";
    const auto batch = build_tag_properties_edit(both, entry);
    ASSERT_TRUE(batch);
    const auto* group = batch->as<edits::Batch>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->label, "Change tag properties");
    ASSERT_EQ(group->edits.size(), 2u);
    const auto* first = group->edits[0].as<edits::SetTagProperty>();
    const auto* second = group->edits[1].as<edits::SetTagProperty>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->property, static_cast<std::uint8_t>(TagProperty::Title));
    EXPECT_EQ(first->text, "Start");
    EXPECT_EQ(second->property, static_cast<std::uint8_t>(TagProperty::Lang));
    EXPECT_EQ(second->element.number, 4u);

    // With a single change there is no batch around the edit. An absent value asks for the
    // property to be removed, which is how an emptied box is told from a new text.
    const struct {
        TagPropertyTexts texts;
        std::optional<std::string> value;  // of the single edit
        std::uint8_t property;
    } singles[] = {
        {{"P", "", "", "", "en"}, std::nullopt, 1},      // emptied title: removed
        {{"P", "Intro ", "", "", "en"}, "Intro ", 1},    // a trailing space is a change
        {{"", "Intro", "", "", "en"}, std::nullopt, 0},  // emptied type: a removal
        {{"P", "Intro", "", "A map", "en"}, "A map", 3},
    };
    for (const auto& c : singles) {
        const auto edit = build_tag_properties_edit(c.texts, entry);
        ASSERT_TRUE(edit);
        const auto* set = edit->as<edits::SetTagProperty>();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->text, c.value);
        EXPECT_EQ(set->property, c.property);
    }
    // An empty box matches both an absent entry and one that is present but empty. Without this
    // rule, saving would send a removal for a property the user never touched.
    TagPropertyTexts never_had = loaded;
    never_had.actual_text = "";
    EXPECT_FALSE(build_tag_properties_edit(never_had, entry));
    entry.actual_text = "";
    EXPECT_FALSE(build_tag_properties_edit(never_had, entry))
        << "present but empty: nothing to remove";
}

TEST(TagProperties, ButtonsFollowEditabilityUnsavedTextsAndSiblings) {
    // The expected states stand in the order Save, Revert, Move earlier, Move later, Mark as
    // artifact. Save needs an editable document, unsaved texts and a type. Revert needs only
    // unsaved texts, so it stays on in the last case, where the document is not editable. The
    // other three need an editable document with nothing unsaved, and each move its sibling.
    const struct {
        bool editable, unsaved, type, previous, next;
        TagButtonStates states;
    } cases[] = {
        {true, false, true, true, true, {false, false, true, true, true}},
        {true, true, true, true, true, {true, true, false, false, false}},
        {true, true, false, true, true, {false, true, false, false, false}},
        {true, false, true, false, true, {false, false, false, true, true}},
        {false, false, true, true, true, {false, false, false, false, false}},
        {false, true, true, true, true, {false, true, false, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tag_button_states(c.editable, c.unsaved, c.type, c.previous, c.next), c.states);
}

// The panel drawn in a headless frame; results of the frames of a click
// are kept.
struct TagsPanelFrames {
    testing::WidgetFrame ui{false, ImVec2(460.0f, 1000.0f)};
    TagsPanelState state;
    std::vector<TagEntry> tags = sample_tags();
    std::vector<TagContentItem> content;
    bool editable = true;
    engine::DocumentId document = 1;
    // Gathers what the frames hand back and is not cleared by frame(). A test that expects nothing
    // from a later click has to reset it first.
    TagsPanelResult result;
    std::string texts;

    // One frame is drawn at once, so the windows exist for the lookups by name and the first tag
    // is already selected when a test begins.
    TagsPanelFrames() { frame(); }

    void frame() {
        ui.frame([&] {
            // The texts are replaced with each frame, so a check on them sees the latest frame
            // only.
            texts = logged_text([&] {
                TagsPanelResult r = show_tags_panel(theme_palette(ui.context()), document, tags,
                                                    content, state, editable);
                // Only a filled field is taken over. A click gives its result in one frame, and
                // the idle frames drawn after it would otherwise wipe it out.
                if (r.go_to_page) result.go_to_page = r.go_to_page;
                if (r.edit) result.edit = std::move(r.edit);
            });
        });
    }
    ImGuiWindow* list() const {
        // ImGui keeps windows of earlier frames in its list, hence the test for Active. A child
        // window's name also carries its parent's name and an id, so a part of the name is looked
        // for.
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (window->Active &&
                std::string_view(window->Name).find("tags-tree") != std::string_view::npos)
                return window;
        return nullptr;
    }
    // A click on shown row `row` of the list.
    void click_row(std::size_t row) {
        ImGuiWindow* window = list();
        ASSERT_NE(window, nullptr);
        // Rows are spaced by their height plus the item spacing, so row 1 begins one pitch below
        // the top of the list. This holds while the list is not scrolled.
        const float pitch = kTagRowHeight + ImGui::GetStyle().ItemSpacing.y;
        // 220 pixels from the left is beyond the disclosure buttons, which would collapse the tag
        // instead of selecting it. 8 pixels down lies inside the row.
        ImGui::GetIO().MousePos =
            ImVec2(window->Pos.x + 220.0f, window->Pos.y + pitch * static_cast<float>(row) + 8.0f);
        // Moving, pressing and releasing each get a frame of their own, because ImGui compares the
        // mouse with the frame before and counts a click on release over the pressed item.
        frame();
        ImGui::GetIO().MouseDown[0] = true;
        frame();
        ImGui::GetIO().MouseDown[0] = false;
        frame();
    }
    // Activates the item of the panel's own window, as the keyboard does.
    void press(const std::string& label) {
        // The id is hashed from the whole label, so a part after "##" must be given too. A
        // disabled button does not respond to this, which the tests use to show that it is off.
        ImGui::ActivateItem(ImGui::FindWindowByName("widgets")->GetID(label.c_str()));
        frame();
        frame();
    }
    // A click into the box (found by moving the pointer down the panel until
    // the box is hovered), then the text typed.
    void type_into(const char* box, const char* text) {
        const ImGuiID id = ImGui::FindWindowByName("widgets")->GetID(box);
        std::optional<float> top, bottom;
        // Hovering is only known after a frame is drawn, so each step of 3 pixels draws one. The
        // first hit gives the top, the first miss after it the bottom, which also ends the loop.
        for (float y = 0.0f; y < ImGui::GetIO().DisplaySize.y && !bottom; y += 3.0f) {
            ImGui::GetIO().MousePos = ImVec2(40.0f, y);
            frame();
            const bool over = ImGui::GetCurrentContext()->HoveredId == id;
            if (over && !top) top = y;
            if (!over && top) bottom = y;
        }
        if (!top) return;  // not drawn, or disabled
        // Aims at the middle of the box. If no miss followed the hit before the display ended, the
        // top is used alone.
        ImGui::GetIO().MousePos = ImVec2(40.0f, (*top + bottom.value_or(*top)) / 2);
        frame();
        ImGui::GetIO().MouseDown[0] = true;
        frame();
        ImGui::GetIO().MouseDown[0] = false;
        frame();
        // The characters go to the box that has the focus, so the click must come first. They are
        // inserted at the caret, which is why the tests that expect an exact text start from an
        // empty box.
        ImGui::GetIO().AddInputCharactersUTF8(text);
        frame();
        // Away from the box again, so the next click lands elsewhere.
        ImGui::GetIO().MousePos = ImVec2(-100.0f, -100.0f);
        frame();
    }
    std::size_t icon_count() const { return ui.textured_quads().size(); }
};

TEST(TagsPanel, SearchingShowsFiguresWithAncestorsAndHidesTheDisclosureButtons) {
    TagsPanelFrames f;
    EXPECT_NE(f.texts.find("9 tags"), std::string::npos);
    EXPECT_GT(f.icon_count(), 0u) << "Document and Sect have children";
    f.state.collapsed = {{1, 0}};
    // The capitals show that the panel lower-cases the search itself before it asks for the rows,
    // which expect a lower-case query.
    f.state.search = "FIGURE";
    f.frame();
    EXPECT_NE(f.texts.find("6 tags"), std::string::npos) << f.texts;
    EXPECT_EQ(f.icon_count(), 0u) << "no disclosure buttons while searching";
    f.state.search = "zebra";
    f.frame();
    EXPECT_NE(f.texts.find("0 tags"), std::string::npos);
    EXPECT_NE(f.texts.find("Document"), std::string::npos) << "the selection and its details stay";
    // The collapsed set outlives the search: once the box is empty, Document is closed again and
    // its three descendants are gone, 9 - 3 = 6.
    f.state.search.clear();
    f.frame();
    EXPECT_NE(f.texts.find("6 tags"), std::string::npos) << "Document collapsed: " << f.texts;
    // The search for figures also gave 6 tags, but with Sect among them. Its absence shows that
    // these are the other six.
    EXPECT_EQ(f.texts.find("Sect"), std::string::npos);
}

// The tree takes the panel's height (all nine rows here), not a strip of three.
TEST(TagsPanel, TheTreeIsAsTallAsThePanelAllows) {
    TagsPanelFrames f;
    f.frame();
    ImGuiWindow* list = f.list();
    ASSERT_NE(list, nullptr);
    const float pitch = kTagRowHeight + ImGui::GetStyle().ItemSpacing.y;
    // Nine rows with their spacing, less one pixel for rounding.
    EXPECT_GE(list->Size.y, 9 * pitch - 1.0f);
    EXPECT_NE(f.texts.find("Figure · Chart"), std::string::npos) << f.texts;
    EXPECT_EQ(f.texts.find(" 0 R"), std::string::npos) << "no object numbers: " << f.texts;
}

TEST(TagsPanel, TheCollapseButtonHidesATopTagsDescendants) {
    TagsPanelFrames f;
    ImGuiWindow* list = f.list();
    ASSERT_NE(list, nullptr);
    // The first row's disclosure button sits after no indent.
    ImGui::GetIO().MousePos = ImVec2(list->Pos.x + 9.0f, list->Pos.y + 13.0f);
    f.frame();
    ImGui::GetIO().MouseDown[0] = true;
    f.frame();
    ImGui::GetIO().MouseDown[0] = false;
    f.frame();
    // The release collapses the tag in the frame before. This one starts with it collapsed, so the
    // count in the texts is the new one.
    f.frame();
    EXPECT_EQ(f.state.collapsed, (std::set<cos::Reference>{{1, 0}}));
    EXPECT_NE(f.texts.find("6 tags"), std::string::npos) << f.texts;
}

TEST(TagsPanel, DeepTagsAreIndentedAsEightLevels) {
    TagsPanelFrames f;
    // Depths 8, 9 and 12 have children and so a disclosure button, whose left edge shows the
    // indent. Depth 13 has none and draws no icon.
    f.tags = {tag(1, "Div", 8, {}), tag(2, "Div", 9, 1), tag(3, "Div", 12, 2), tag(4, "P", 13, 3)};
    f.frame();
    f.frame();
    const auto quads = f.ui.textured_quads();
    ASSERT_EQ(quads.size(), 3u) << "three tags with children on screen";
    EXPECT_FLOAT_EQ(quads[1].rect.Min.x, quads[0].rect.Min.x);
    EXPECT_FLOAT_EQ(quads[2].rect.Min.x, quads[0].rect.Min.x);
    // One level above the limit the indent does change, by 12 pixels, the width of a level.
    f.tags[0].depth = 7;
    f.frame();
    const auto shallower = f.ui.textured_quads();
    ASSERT_EQ(shallower.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].rect.Min.x - shallower[0].rect.Min.x, 12.0f);
}

// Selecting another tag loads its texts over the edited ones, so the other rows are disabled while
// something is unsaved. The selected row stays clickable as the way to drop the changes.
TEST(TagsPanel, UnsavedTextsLockTheOtherRowsUntilTheSelectedRowIsClicked) {
    TagsPanelFrames f;
    ASSERT_EQ(f.state.selected, (cos::Reference{1, 0})) << "the first tag by default";
    f.type_into("##tag-title", "Cover");
    EXPECT_EQ(f.state.edited.title, "Cover");
    f.click_row(1);
    EXPECT_EQ(f.state.selected, (cos::Reference{1, 0})) << "another row is disabled";
    f.press("Move tag later");
    f.press("Mark as artifact");
    EXPECT_FALSE(f.result.edit) << "structure buttons wait for the texts";
    // The click loads the tag's own texts again, and with nothing unsaved the other rows open up
    // for the next click.
    f.click_row(0);
    EXPECT_EQ(f.state.edited.title, "") << "clicking the selected row discards the texts";
    f.click_row(1);
    EXPECT_EQ(f.state.selected, (cos::Reference{2, 0}));
}

TEST(TagsPanel, SavingTitleAndLanguageGivesOneBatchTitleFirst) {
    TagsPanelFrames f;
    // Loads the texts of tag 4 too. Setting state.selected alone would leave those of the first
    // tag in the boxes.
    ASSERT_TRUE(select_tag(f.state, f.tags, {4, 0}));
    f.frame();
    f.type_into("##tag-title", "Intro");
    f.type_into("##tag-language", "en-GB");
    f.press("Save tag properties");
    ASSERT_TRUE(f.result.edit);
    const auto* batch = f.result.edit->as<edits::Batch>();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->label, "Change tag properties");
    ASSERT_EQ(batch->edits.size(), 2u);
    EXPECT_EQ(batch->edits[0].as<edits::SetTagProperty>()->text, "Intro");
    EXPECT_EQ(batch->edits[1].as<edits::SetTagProperty>()->text, "en-GB");
    EXPECT_EQ(batch->edits[1].as<edits::SetTagProperty>()->element.number, 4u);

    // The edit was only handed back, not applied to the tags, so title and language still count as
    // unsaved here. That keeps Revert enabled, while the emptied type turns Save off.
    f.result = {};
    f.state.edited.tag_type.clear();
    f.frame();
    f.press("Save tag properties");
    EXPECT_FALSE(f.result.edit) << "an emptied type disables Save";
    f.press("Revert changes");
    EXPECT_EQ(f.state.edited, tag_properties_of(f.tags[3]));
}

TEST(TagsPanel, StructureButtonsGiveMovesAndTheArtifactEdit) {
    TagsPanelFrames f;
    ASSERT_TRUE(select_tag(f.state, f.tags, {4, 0}));
    f.frame();
    f.press("Move tag earlier");
    ASSERT_TRUE(f.result.edit);
    const auto* earlier = f.result.edit->as<edits::MoveTag>();
    ASSERT_NE(earlier, nullptr);
    EXPECT_EQ(earlier->element.number, 4u);
    // Moving earlier means placing the tag before its previous sibling, so the edit names tag 3
    // and has after unset.
    EXPECT_EQ(earlier->sibling.number, 3u);
    EXPECT_FALSE(earlier->after);
    // The tags are unchanged by the move handed back, so tag 4 is still the last child of Sect for
    // the next press.
    f.result = {};
    f.press("Move tag later");
    EXPECT_FALSE(f.result.edit) << "the last child has no later sibling";
    f.press("Mark as artifact");
    ASSERT_TRUE(f.result.edit);
    EXPECT_EQ(f.result.edit->as<edits::MarkContentArtifact>()->element.number, 4u);
    f.result = {};
    f.press("Go to page 2##tag-go-to-page");
    // The button counts pages from 1 and the result from 0: tag 4 lies on page index 1.
    EXPECT_EQ(f.result.go_to_page, 1u);

    f.result = {};
    ASSERT_TRUE(select_tag(f.state, f.tags, {1, 0}));
    f.frame();
    f.press("Move tag earlier");
    f.press("Move tag later");
    EXPECT_FALSE(f.result.edit) << "a top-level tag has no siblings to move by";
}

TEST(TagsPanel, ADocumentThatForbidsChangesGreysEveryBoxAndButton) {
    TagsPanelFrames f;
    f.editable = false;
    f.frame();
    f.type_into("##tag-title", "Cover");
    f.type_into("##tag-type", "H1");
    // Text that did get in would make the edited texts differ from those of the first tag, which
    // is selected by default.
    EXPECT_EQ(f.state.edited, tag_properties_of(f.tags[0])) << "the boxes take no text";
    for (const char* button : {"Save tag properties", "Revert changes", "Move tag earlier",
                               "Move tag later", "Mark as artifact"})
        f.press(button);
    EXPECT_FALSE(f.result.edit);
}

TEST(TagsPanel, TheSelectionFollowsTheTreeAndTheDocument) {
    TagsPanelFrames f;
    f.state.selected = cos::Reference{6, 0};
    f.state.edited.title = "typed";
    f.frame();
    EXPECT_EQ(f.state.selected, (cos::Reference{6, 0}));
    // Index 5 is the selected tag 6. Tag 7 moves into its place, so a remembered index alone would
    // now point to the wrong tag.
    f.tags.erase(f.tags.begin() + 5);  // gone after an undo
    f.frame();
    EXPECT_EQ(f.state.selected, (cos::Reference{1, 0})) << "the first tag takes its place";
    // The texts are loaded along with the new selection. Otherwise "typed" would be left in the
    // boxes and could be saved to a different tag.
    EXPECT_EQ(f.state.edited, tag_properties_of(f.tags[0]));

    f.state.search = "p";
    f.state.collapsed = {{5, 0}};
    // Collapsed tags are kept as object references, which mean something else in another document,
    // so they are dropped with the search when the document changes.
    f.document = 2;
    f.frame();
    EXPECT_TRUE(f.state.search.empty());
    EXPECT_TRUE(f.state.collapsed.empty());

    f.tags.clear();
    f.frame();
    EXPECT_NE(f.texts.find("This document has no editable structure tags."), std::string::npos);
}

TEST(TagsPanel, EveryTextBoxIsNamedByItsLabel) {
    TagsPanelFrames f;
    ASSERT_TRUE(select_tag(f.state, f.tags, {7, 0}));
    f.state.search = "p";
    // The frame is drawn inside the callback, since only widgets submitted while the recording
    // runs can be found afterwards.
    const testing::RecordedWidgets widgets =
        testing::recorded_widgets(f.ui.context(), [&] { f.frame(); });
    const struct {
        const char* label;
        const char* value;
    } boxes[] = {{"Find a tag", "p"}, {"Tag type", "P"},      {"Title", "Figure notes"},
                 {"Actual text", ""}, {"Alternate text", ""}, {"Language", ""}};
    for (const auto& box : boxes) {
        const WidgetNode* node = widgets.only(WidgetRole::TextInput, box.label);
        ASSERT_NE(node, nullptr) << box.label;
        EXPECT_EQ(node->value, box.value) << box.label;
    }
}

// One tag: its count "1 tags" has the only 1 drawn; its name "Div" stands
// in its row and, muted, over the selected tag's details (other labels hold
// a v too).
TEST(TagsPanel, TheCountIsInTheSecondaryAndTheSelectedNameInTheMutedTextColour) {
    TagsPanelFrames f;
    // The tag has number 7 and no page, to keep other digits 1 away: page index 0 would be written
    // as page 1.
    f.tags = {tag(7, "Div", 0, {})};
    f.frame();
    f.frame();
    const ThemePalette palette = theme_palette(f.ui.context());
    const std::vector<testing::DrawnGlyph> ones =
        testing::drawn_glyphs(font_for(f.ui.context(), FontId{}), u'1');
    // With exactly one 1 drawn, the colour checked next is certain to be that of the count.
    ASSERT_EQ(ones.size(), 1u) << f.texts;
    EXPECT_EQ(ones[0].color, to_imgui(palette.text_secondary));
    const std::vector<testing::DrawnGlyph> vees =
        testing::drawn_glyphs(font_for(f.ui.context(), FontId{}), u'v');
    ASSERT_FALSE(vees.empty()) << f.texts;
    EXPECT_TRUE(std::ranges::any_of(
        vees, [&](const auto& glyph) { return glyph.color == to_imgui(palette.text_muted); }));
}

TEST(TagsPanel, ContentLinesOfTheSelectedTagAreListed) {
    TagsPanelFrames f;
    // The second item has neither page nor text, so its line comes down to the MCID alone.
    f.content = {{1, "  Hello  ", 3}, {std::nullopt, "", 4}};
    f.frame();
    EXPECT_NE(f.texts.find("MCID 3 · Go to page 2 · Hello"), std::string::npos) << f.texts;
    EXPECT_NE(f.texts.find("MCID 4"), std::string::npos);
}

}  // namespace
}  // namespace ts::ui
