// What the palette lists for a query, and how its rows share their width.
#include "ui/commands/command_palette.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/app/app.hpp"
#include "ui/commands/command_palette_list.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {
namespace {

// The interface language is shared state, so a test that changes it must put it back. A destructor
// does that even when an ASSERT leaves the test early.
struct EnglishAfterwards {
    ~EnglishAfterwards() { set_current_language(*find_language("en")); }
};

TEST(MatchCommandQuery, Scores) {
    struct Case {
        std::string_view text;
        std::string_view query;
        std::optional<std::uint64_t> score;
    };
    // "Rotate " takes 7 bytes, hence the 7. "opn" is in order but not in one piece, which gives
    // 100. "as save" fails both ways in "save as": after a and s are found at 1 and 6, nothing is
    // left for the space.
    const std::vector<Case> cases = {
        {"Anything", "", 0},
        {"Open…", "open", 0},
        {"Rotate pages clockwise", "pages", 7},
        {"Open…", "opn", 100},
        {"Open…", "nope", std::nullopt},
        {"ΟΔΟΣ", "οδοσ", 0},  // capital sigma
        {"οδος", "οδοσ", 0},  // final sigma
        {"Save as", "as save", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(match_command_query(c.text, c.query), c.score) << c.text << " / " << c.query;
    }
}

TEST(MatchCommandQuery, WordsMatchOnTheirOwnOnlyInRightToLeftLanguages) {
    EnglishAfterwards restore;
    // The query is the text's two words swapped. As a phrase it is absent, and its characters are
    // not in order either, so without the word rule there is no match.
    const std::string text = "تدوير الصفحات";
    const std::string query = "الصفحات تدوير";
    EXPECT_EQ(match_command_query(text, query), std::nullopt);
    set_current_language(*find_language("ar"));
    EXPECT_EQ(match_command_query(text, query), 0u);
    // "pdf" is at 8 and "as" at 5.
    EXPECT_EQ(match_command_query("save as pdf", "pdf as"), 5u) << "the smaller offset";
    // One missing word fails the word rule, and the scattered search then stops at the space after
    // "pdf".
    EXPECT_EQ(match_command_query("save pdf", "pdf zz"), std::nullopt);
}

TEST(CollectPaletteEntries, EmptyQueryListsTwelveEnabledEntriesFirst) {
    AppFrames frames;
    frames.start();
    const std::vector<PaletteEntry> entries =
        collect_palette_entries(frames.app.documents, frames.app.combine, "");
    ASSERT_EQ(entries.size(), kPaletteRows);
    // Commands and groups score 0 for an empty query and tools 1, so a list of zeros leaves the
    // enabled flag as the sorting key. Once a disabled row has shown up, no enabled one may
    // follow.
    bool disabled_seen = false;
    for (const PaletteEntry& entry : entries) {
        EXPECT_EQ(entry.score, 0u);
        if (!entry.enabled) disabled_seen = true;
        EXPECT_FALSE(disabled_seen && entry.enabled) << "enabled entries come first";
    }
}

TEST(CollectPaletteEntries, RankingAndSources) {
    AppFrames frames;
    frames.add_document("a.pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    const auto rot = collect_palette_entries(frames.app.documents, frames.app.combine, "rot");
    ASSERT_FALSE(rot.empty());
    EXPECT_EQ(rot.front().label, "Rotate pages clockwise");
    EXPECT_EQ(rot.front().item, "page.rotate");
    EXPECT_FALSE(rot.front().group);
    std::size_t rotate_rows = 0;
    for (const PaletteEntry& entry : rot) {
        if (entry.item == "page.rotate") ++rotate_rows;
    }
    EXPECT_EQ(rotate_rows, 1u) << "a tool that is a command is listed once";

    // Found only in an id: 50 plus the offset there.
    const auto ids = collect_palette_entries(frames.app.documents, frames.app.combine, "file.");
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front().score, 50u);
    for (std::size_t at = 1; at < ids.size(); ++at) EXPECT_LE(ids[at - 1].score, ids[at].score);

    // Tool groups carry their id and no item.
    const auto groups = collect_palette_entries(frames.app.documents, frames.app.combine, "redact");
    // The missing item tells the group's own row from the rows of its tools, which carry the same
    // group id.
    const auto group = std::ranges::find_if(
        groups, [](const PaletteEntry& entry) { return entry.group == "redact" && !entry.item; });
    EXPECT_NE(group, groups.end());

    EXPECT_TRUE(
        collect_palette_entries(frames.app.documents, frames.app.combine, "qqqqqq").empty());
}

TEST(PaletteRows, LabelNeverRunsIntoTheHint) {
    AppFrames frames;
    frames.start();
    const float width = kPaletteWidth;
    // 300 wide letters exceed the whole row, so both texts have to be shortened.
    const std::string hint(300, 'W');
    const std::string label(300, 'M');
    frames.shell.frame([&](ShellContext&) {
        // The fonts and the 36 and 10 below repeat constants that are private to the list's source
        // file; a change there has to be made here too.
        const FontId hint_font{12.0f};
        const FontId label_font{13.5f};
        const float room = palette_hint_room(width);
        EXPECT_FLOAT_EQ(room, 220.0f);
        const std::string shown_hint = elide_to_width(hint, hint_font, room);
        const float hint_width = text_width(shown_hint, hint_font);
        EXPECT_LE(hint_width, room);
        EXPECT_TRUE(shown_hint.ends_with("…"));
        const float label_room = palette_label_room(width, hint_width);
        const std::string shown_label = elide_to_width(label, label_font, label_room);
        const float label_end = 36.0f + text_width(shown_label, label_font);
        const float hint_start = width - 10.0f - hint_width;
        EXPECT_LT(label_end, hint_start);
    });
    // 100 - 36 - 90 - 24 is -50, which is raised to 0.
    EXPECT_EQ(palette_label_room(100.0f, 90.0f), 0.0f) << "never negative";
    EXPECT_FLOAT_EQ(palette_hint_room(100.0f), 42.0f);
}

TEST(PaletteWindow, ListsTheQueryAndPicksWithEnter) {
    AppFrames frames;
    frames.start();
    frames.app.chrome.palette_open = true;
    // A query without a match: the palette must stay open with an empty list.
    frames.app.chrome.palette_query = "zzzzqqq";
    frames.frame();
    EXPECT_TRUE(frames.app.chrome.palette_open) << "nothing to pick";
    frames.app.chrome.palette_query = "preferences";
    frames.frame();
    frames.shell.press_key(ImGuiKey_Enter);
    frames.frame();
    frames.frame();
    EXPECT_FALSE(frames.app.chrome.palette_open);
    // Stops here if no dialog was requested, since the next line dereferences it.
    ASSERT_TRUE(frames.app.requests.dialog);
    EXPECT_EQ(frames.app.requests.dialog->kind, Dialog::Preferences);
}

TEST(PaletteWindow, TypingRightAfterCtrlKGoesIntoTheQuery) {
    AppFrames frames;
    frames.start();
    frames.shell.press_shortcut(GLFW_KEY_K, GLFW_MOD_CONTROL);
    frames.frame();
    ASSERT_TRUE(frames.app.chrome.palette_open);
    // The window hands typing to the frames that follow the shortcut's at
    // once: a character each frame from the next one on.
    for (const char* typed : {"r", "o", "t"}) {
        // GetIO reads the current context, so the window's own has to be current before characters
        // are queued.
        ImGui::SetCurrentContext(frames.shell.context().imgui());
        ImGui::GetIO().AddInputCharactersUTF8(typed);
        frames.frame();
    }
    frames.frame();
    EXPECT_EQ(frames.app.chrome.palette_query, "rot");
}

// Opened again, the palette shows its last query selected: what is typed
// replaces it, whether typed at once or after the field took the keyboard.
TEST(PaletteWindow, TypingAfterReopeningReplacesTheLastQuery) {
    // Each round starts a fresh app. With 0 idle frames the characters can arrive before the field
    // is active and go through the queue; after 5, the field should hold the keyboard and replace
    // its selected text itself.
    for (const int frames_before_typing : {0, 1, 5}) {
        SCOPED_TRACE(frames_before_typing);
        AppFrames frames;
        frames.start();
        frames.app.chrome.palette_query = "rot";
        frames.shell.press_shortcut(GLFW_KEY_K, GLFW_MOD_CONTROL);
        frames.frame();
        ASSERT_TRUE(frames.app.chrome.palette_open);
        for (int i = 0; i < frames_before_typing; ++i) frames.frame();
        // Waiting alone must not change the query.
        EXPECT_EQ(frames.app.chrome.palette_query, "rot");
        for (const char* typed : {"p", "r", "e", "f"}) {
            ImGui::SetCurrentContext(frames.shell.context().imgui());
            ImGui::GetIO().AddInputCharactersUTF8(typed);
            frames.frame();
        }
        frames.frame();
        // Clearing at every character would leave "f", and not clearing at all "rotpref".
        EXPECT_EQ(frames.app.chrome.palette_query, "pref");
    }
}

}  // namespace
}  // namespace ts::ui
