/*
 * Checks the logic behind added text boxes without an app: hand-built items, drafts and state go
 * in, and the resulting edit, rectangle or notice is compared. A draft is matched to its item by
 * page and by ordinal within that page, then trimmed and turned into an add, edit or delete, or
 * into nothing. Taking it also updates the shared state: the open draft, the item to select and
 * the warning. The later tests cover the cached character check, the mapping between page and
 * screen, dragging, and the release of preview textures.
 */
#include "ui/editing/added_text.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/page_rendering.hpp"

namespace ts::ui {
namespace {

TextBoxSpec box(std::string text, double size = 12) {
    TextBoxSpec spec;
    spec.text = std::move(text);
    spec.rect = {10, 10, 110, 40};
    spec.size = size;
    return spec;
}

AddedItem text_item(std::uint64_t page, TextBoxSpec spec) { return {std::move(spec), page, {}}; }
AddedItem image_item(std::uint64_t page) { return {edit::AddedImage{}, page, {}}; }

// The draft's opened_at_edit stays 0, so passing 0 as the current edit counter makes its box count
// as unchanged since opening.
TextBoxDraft draft_of(std::optional<std::uint64_t> existing, TextBoxSpec spec,
                      std::uint64_t page = 0) {
    TextBoxDraft draft;
    draft.existing = existing;
    draft.page = page;
    // Copied before the next line moves spec away; the other order would store an emptied text.
    draft.opened_spec = spec;
    draft.spec = std::move(spec);
    return draft;
}

// Reduces an edit to a short label so that the tables can compare outcomes as text; no edit gives
// "none".
std::string label_of(const std::optional<engine::DocumentEdit>& edit) {
    if (!edit) return "none";
    if (edit->as<engine::edits::AddText>()) return "Add text";
    if (edit->as<engine::edits::EditAddedItem>()) return "Edit content";
    if (edit->as<engine::edits::DeleteAddedItem>()) return "Delete content";
    return "other";
}

// Ordinals count within a page. On page 0, "a" is 0, the picture 1 and "c" 2, so the drafts with
// ordinal 2 refer to the last entry of the list, not the third.
TEST(AddedText, DraftsBecomeOneEditOrNone) {
    const std::vector<AddedItem> items{text_item(1, box("first")), text_item(0, box("a")),
                                       image_item(0), text_item(0, box("c"))};
    // A NaN compares false with every number, so a check that asks whether the difference exceeds
    // some limit would miss this change.
    TextBoxSpec nan_size = box("c");
    nan_size.size = std::nan("");
    TextBoxSpec aligned = box("c");
    aligned.align = 2;
    struct Case {
        const char* name;
        TextBoxDraft draft;
        const char* edit;
    };
    // Trailing blanks are dropped before comparing: "c \n" becomes "c" and equals the listed box,
    // so there is no edit. Text that trims to nothing deletes an existing box but adds no new one.
    const Case cases[] = {
        {"new blank box", draft_of(std::nullopt, box(" \n\t ")), "none"},
        {"new box", draft_of(std::nullopt, box("Hello")), "Add text"},
        {"existing box emptied", draft_of(2, box("\n ")), "Delete content"},
        {"unchanged, trailing space dropped", draft_of(2, box("c \n")), "none"},
        {"only the alignment", draft_of(2, aligned), "Edit content"},
        {"a NaN counts as changed", draft_of(2, nan_size), "Edit content"},
        {"an image at the ordinal", draft_of(1, box("x")), "none"},
        {"an item that is gone", draft_of(5, box("x")), "none"},
    };
    for (const Case& c : cases) {
        // A new state for each case, so that no warning or pending selection carries over.
        AddedTextState state;
        EXPECT_EQ(label_of(text_run_edit_request(state, c.draft, items)), c.edit) << c.name;
    }
}

// Page 1 already lists "b" as 0 and "c" as 1, so the added box will be ordinal 2. Counting the
// whole list would give 3 and select the wrong item.
TEST(AddedText, NewBoxKeepsLeadingSpaceAndIsSelectedOnceListed) {
    const std::vector<AddedItem> items{text_item(0, box("a")), text_item(1, box("b")),
                                       text_item(1, box("c"))};
    AddedTextState state;
    state.draft = draft_of(std::nullopt, box("  Hi \n"), 1);
    const auto edit = take_text_run_edit(state, items, 0);
    EXPECT_FALSE(state.draft);
    ASSERT_TRUE(edit && edit->as<engine::edits::AddText>());
    const auto& added = std::get<edit::AddedText>(edit->as<engine::edits::AddText>()->content);
    EXPECT_EQ(added.text, "  Hi");
    EXPECT_EQ(state.item_to_select, (std::pair<std::uint64_t, std::uint64_t>{1, 2}))
        << "the ordinal counts only the page's items";
}

// Finishing clears the draft, with one exception: the first time its box turns out to have
// changed, the draft stays and a warning is set. Finishing again then goes ahead. The one state
// object is reused throughout, so the test also shows that an earlier warning does not count for a
// draft opened later.
TEST(AddedText, TakingAlwaysDropsTheDraftUnlessItsBoxChangedUnderIt) {
    const std::vector<AddedItem> items{text_item(0, box("a")), text_item(0, box("b"))};
    AddedTextState state;
    state.draft = draft_of(0, box("a"));
    EXPECT_FALSE(take_text_run_edit(state, items, 0)) << "unchanged";
    EXPECT_FALSE(state.draft);

    // Opened on box "a" at ordinal 0; an undo since then put "b" there.
    TextBoxDraft open = draft_of(0, box("typed"));
    open.opened_spec = box("a");
    // The calls below pass 4, which differs from 3, so the box as opened, "a", is compared with
    // the one listed now.
    open.opened_at_edit = 3;
    const std::vector<AddedItem> after_undo{text_item(0, box("b"))};
    state.draft = open;
    EXPECT_FALSE(take_text_run_edit(state, after_undo, 4));
    ASSERT_TRUE(state.draft) << "the draft stays open";
    EXPECT_EQ(state.draft->spec.text, "typed");
    EXPECT_EQ(state.warning, kTextBoxChangedNotice);
    EXPECT_EQ(label_of(take_text_run_edit(state, after_undo, 4)), "Edit content")
        << "once said, finishing writes the typed text over the box as it is now";
    EXPECT_FALSE(state.draft);
    state.draft = open;
    const std::vector<AddedItem> gone{};
    EXPECT_FALSE(take_text_run_edit(state, gone, 4));
    EXPECT_TRUE(state.draft) << "nor is typed text dropped at once when the box is gone";
    EXPECT_FALSE(take_text_run_edit(state, gone, 4));
    EXPECT_FALSE(state.draft) << "finished again, a box that is gone takes no edit";

    // The same counter, or the same box after other edits, is the same box.
    state.draft = open;
    // With equal counters the draft is accepted even though the list holds "b" where "a" was
    // opened: the counter alone settles it.
    EXPECT_EQ(label_of(take_text_run_edit(state, after_undo, 3)), "Edit content");
    state.draft = open;
    const std::vector<AddedItem> same{text_item(0, box("a"))};
    // Here the counter differs, 9 against 3, but the listed box still equals the opened one, so
    // the edit goes through without a warning.
    EXPECT_EQ(label_of(take_text_run_edit(state, same, 9)), "Edit content");
    EXPECT_FALSE(state.warning);
    EXPECT_FALSE(take_text_run_edit(state, same, 9)) << "no draft, no edit";
}

TEST(AddedText, TheCheckIsAskedOncePerChangeOfTheDraft) {
    // Static so that the lambda can reach it without a capture. It keeps its value if the test is
    // repeated in one process, hence the reset on the next line.
    static int asked = 0;
    asked = 0;
    const UndrawableCheck counting = [](const TextBoxSpec& spec) -> std::optional<char32_t> {
        ++asked;
        return spec.text.find("\xE5\xAD\x97") != std::string::npos ? std::optional(U'字')
                                                                   : std::nullopt;
    };
    UndrawableCheckCache cache;
    TextBoxDraft draft = draft_of(std::nullopt, box("caf\xC3\xA9"));
    for (int frame = 0; frame < 100; ++frame)
        EXPECT_EQ(first_undrawable_char(draft, cache, counting), std::nullopt);
    EXPECT_EQ(asked, 1);
    draft.spec.text += " ";  // trailing space: the same key
    first_undrawable_char(draft, cache, counting);
    EXPECT_EQ(asked, 1);
    draft.spec.text = "\xE5\xAD\x97";
    EXPECT_EQ(first_undrawable_char(draft, cache, counting), U'字');
    EXPECT_EQ(asked, 2);
}

TEST(AddedText, TheEnginesCheckPassesLatinAndBlocksChinese) {
    UndrawableCheckCache cache;
    EXPECT_EQ(first_undrawable_char(draft_of(std::nullopt, box("caf\xC3\xA9")), cache),
              std::nullopt);
    EXPECT_EQ(first_undrawable_char(draft_of(std::nullopt, box("a\xE5\xAD\x97")), cache), U'字');
    // The code point is written in upper-case hex with at least four digits: U+00E9 is padded,
    // while U+1F600 keeps its five.
    EXPECT_EQ(undrawable_char_notice(U'字'),
              "The PDF text fonts can't draw “字” (U+5B57). Choose supported text.");
    EXPECT_EQ(undrawable_char_notice(U'é'),
              "The PDF text fonts can't draw “é” (U+00E9). Choose supported text.");
    EXPECT_NE(undrawable_char_notice(U'\U0001F600').find("(U+1F600)"), std::string::npos);
}

TEST(AddedText, RunsOfObjectCountPerPage) {
    const std::vector<AddedItem> items{text_item(1, box("a")), text_item(0, box("b")),
                                       text_item(1, box("c"))};
    const auto runs = runs_of_object(items, 1);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].first, 1u);
    // The run points into items and holds no copy, so the list must outlive the runs and stay
    // unmodified while they are used.
    EXPECT_EQ(runs[1].second, &items[2]);
    EXPECT_TRUE(runs_of_object(items, 7).empty());
}

TEST(AddedText, ScreenRectangleFollowsTheViewRotation) {
    // A 200 × 100 page drawn at twice its size at (10, 20).
    const PageInfo page{0, 0, 200, 100, 200, 100, 0, ""};
    const std::array<double, 4> top_left{0, 80, 40, 100};
    struct Case {
        std::uint16_t rotation;
        ViewRect expected;
    };
    // At twice its size the 40 x 20 box covers 80 x 40 pixels. Unrotated it starts at (10, 20) and
    // ends at (90, 60). At 180 it sits in the opposite corner, from 410 - 80 = 330 and 220 - 40 =
    // 180.
    const Case cases[] = {
        {0, {10, 20, 90, 60}},
        {90, {170, 20, 210, 100}},  // drawn 200 × 400: the top left goes to the top right
        {180, {330, 180, 410, 220}},
        {270, {10, 340, 50, 420}},
    };
    for (const Case& c : cases) {
        // A quarter turn swaps the drawn width and height, so the page's screen rectangle has to
        // swap with it.
        const bool turned = c.rotation % 180 != 0;
        const PageGeometry geometry{
            {10, 20, turned ? 210.f : 410.f, turned ? 420.f : 220.f}, {200, 100}, c.rotation};
        EXPECT_EQ(run_screen_rect(geometry, page, top_left), c.expected) << c.rotation;
    }
}

TEST(AddedText, ADraggedItemMovesOrGrowsByItsCorner) {
    // A 200 x 100 point page drawn upright at twice its size from (0, 0).
    const PageInfo page{0, 0, 200, 100, 200, 100, 0, ""};
    const PageGeometry geometry{{0, 0, 400, 200}, {200, 100}, 0};
    edit::AddedText text;
    text.rect = {20, 40, 60, 60};
    edit::AddedImage picture;
    picture.rect = {20, 40, 60, 60};
    const auto drag = [](bool resize, bool min_x, bool min_y) {
        return ItemDrag{0, 0, resize, min_x, min_y, {}};
    };
    // Deltas are screen pixels: halved for the scale, with y flipped. For the picture, (-10, -30)
    // asks for 45 x 35 from 40 x 20; the larger factor, 1.75, wins and gives 70 x 35, with the
    // bottom right corner fixed at (60, 40). At the 5 % limit it is 2 x 1, held at the top left
    // corner.
    const struct {
        const char* what;
        edit::AddedContent item;
        ItemDrag drag;
        ViewPoint delta;
        std::optional<std::array<double, 4>> rect;
    } cases[] = {
        {"shorter than a point", text, drag(false, false, false), {0.6f, 0.6f}, std::nullopt},
        {"a move keeps the box's height", text, drag(false, false, false), {20, -10},
         std::array<double, 4>{30, 45, 70, 65}},
        {"the bottom right corner outwards", text, drag(true, false, false), {20, 10},
         std::array<double, 4>{20, 35, 70, 60}},
        {"the top left corner outwards", text, drag(true, true, true), {-20, -10},
         std::array<double, 4>{10, 40, 60, 65}},
        {"a picture keeps its proportions", picture, drag(true, true, true), {-10, -30},
         std::array<double, 4>{-10, 40, 60, 75}},
        {"a picture shrinks to 5 % at most", picture, drag(true, false, false), {-400, -400},
         std::array<double, 4>{20, 59, 22, 60}},
    };
    for (const auto& c : cases) {
        const auto got = dragged_item_rect(geometry, page, c.item, c.drag, c.delta);
        ASSERT_EQ(got.has_value(), c.rect.has_value()) << c.what;
        // A case that rightly yields no rectangle ends here, before either optional is
        // dereferenced.
        if (!got) continue;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR((*got)[i], (*c.rect)[i], 1e-4) << c.what << " " << i;
    }
    const edit::AddedContent moved = with_item_rect(picture, {1, 2, 3, 4});
    EXPECT_EQ(std::get<edit::AddedImage>(moved).rect, (std::array<double, 4>{1, 2, 3, 4}));
}

struct CountingTextures final : TextureStore {
    int released = 0;
    // Counts releases without using the texture id, which lets the test below pass a made-up one.
    ImTextureID upload(const render::RenderResult&) override { return nullptr; }
    void release(ImTextureID) override { ++released; }
};

TEST(AddedText, OnlyAFinishedPreviewOfThePageIsReleased) {
    CountingTextures textures;
    AddedItemPreview preview;
    preview.active = true;
    preview.page = 2;
    preview.texture = reinterpret_cast<ImTextureID>(std::uintptr_t{7});
    release_item_preview(preview, 2, textures);
    EXPECT_TRUE(preview.active) << "not finished";
    // Release needs both the finished flag and the matching page; the two calls around this line
    // each lack one of them.
    preview.finished = true;
    release_item_preview(preview, 1, textures);
    EXPECT_TRUE(preview.active) << "another page";
    release_item_preview(preview, 2, textures);
    EXPECT_FALSE(preview.active);
    EXPECT_FALSE(preview.finished);
    EXPECT_FALSE(preview.texture);
    EXPECT_EQ(textures.released, 1);
}

}  // namespace
}  // namespace ts::ui
