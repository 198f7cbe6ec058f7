/*
 * Checks the paragraph editor's text field in two ways. Plain tests call its pure helpers (caret
 * colour, layout snapshot, font, word bounds, line pitch) with tables of values. Fixture tests run
 * whole ImGui frames: a test changes the session or the input state, asks the finder for a frame,
 * and the finder's lambda draws the field or menu with the fixture's session. Results come back
 * through that session and through the answer or menu result, so a change shows only after the
 * next frame.
 */
#include "ui/editing/edit_text_line_input.hpp"

#include <gtest/gtest.h>

#include "ui/editing/testing/item_finder.hpp"
#include "fonts/fallback_faces.hpp"
#include "fonts/glyph_outline.hpp"
#include "ui/toolkit/sized_font.hpp"
#include "ui/theme/testing/drawn_glyphs.hpp"

namespace ts::ui {
namespace {

using testing::item_id;
using testing::ItemFinder;

// Slots in io.KeysDown, which SetUp ties to ImGui's named keys through io.KeyMap. They must differ
// from one another, or one press would count as two keys.
constexpr int kEscape = 300, kEnter = 301, kEnd = 302, kLeft = 303;

// With a backing colour the caret contrasts with it; without one it goes by the text colour, and
// white text gives a white caret. The last two cases sit on either side of the limit, weighing
// red, green and blue by 299, 587 and 114: 204 * 587 + 68 * 114 = 127,500 still gives white, and 2
// * 299 + 189 * 587 + 140 * 114 = 127,501 gives black.
TEST(LineInput, CaretIsBlackOrWhite) {
    constexpr Color32 kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};
    struct Case {
        bool no_backing;
        Color32 text, backing, caret;
    };
    const Case cases[] = {
        {true, {128, 128, 128, 255}, {}, kBlack},  {true, {255, 255, 255, 255}, {}, kWhite},
        {false, {}, {255, 255, 255, 255}, kBlack}, {false, {}, {38, 38, 38, 255}, kWhite},
        {false, {}, {0, 204, 68, 255}, kWhite},   // exactly 127,500
        {false, {}, {2, 189, 140, 255}, kBlack},  // 127,501
    };
    for (const Case& c : cases)
        EXPECT_EQ(caret_colour(c.no_backing, c.text, c.backing), c.caret)
            << int(c.text.r) << " " << int(c.backing.g);
}

TEST(LineInput, TheSnapshotHoldsOnlyWhatTheLayouterReads) {
    TextEditSession session;
    session.region.size = 11;
    session.region.colour = {1, 0, 0};
    // The size chosen in the format outranks the region's own 11, so the snapshot is expected to
    // hold 14, and at scale 2 the font is 28.
    session.format.font_size = 14;
    session.underline = true;
    session.operations.resize(1000);
    const LayoutSnapshot snapshot = layout_snapshot(session);
    EXPECT_EQ(snapshot.size, 14);
    EXPECT_EQ(snapshot.colour, (std::array<double, 3>{1, 0, 0}));
    EXPECT_TRUE(snapshot.underline);
    EXPECT_EQ(line_input_font(snapshot, 2.0f).size, 28.0f);
    LayoutSnapshot broken;
    broken.size = std::nan("");
    EXPECT_EQ(line_input_font(broken, 1.0f).size, 12.0f) << "a NaN size lays out at 12";
}

// The scale is applied before the range: 12 * 0.25 = 3 is raised to 8, and 12 * 10 = 120 is
// lowered to 72. With the default range the same 3 becomes 4, and 12 * 20 = 240 becomes 200.
TEST(LineInput, TheFontKeepsTheCallersSizeRangeAndTheFamily) {
    LayoutSnapshot snapshot;
    snapshot.size = 12;
    struct Case {
        const char* name;
        float scale;
        DisplaySizeRange range;
        float size;
    };
    for (const Case& c : {
             Case{"within the range", 2.0f, {8, 72}, 24},
             Case{"small print stays at 8", 0.25f, {8, 72}, 8},
             Case{"a heading stops at 72", 10.0f, {8, 72}, 72},
             Case{"the wider default range", 0.25f, {}, 4},
             Case{"the default range's top", 20.0f, {}, 200},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line_input_font(snapshot, c.scale, c.range).size, c.size);
    }
    TextEditSession session;
    session.region.size = 12;
    session.family = edit::StandardFamily::Courier;
    EXPECT_EQ(line_input_font(layout_snapshot(session), 1.0f).family, FontFamily::Monospace);
    // The session's family stays Courier here, so a Proportional result can only come from the
    // format's choice.
    session.format.standard_font = edit::StandardFontChoice{false, edit::StandardFamily::Times};
    EXPECT_EQ(line_input_font(layout_snapshot(session), 1.0f).family, FontFamily::Proportional)
        << "a family chosen in the panel counts over the paragraph's";
}

TEST(LineInput, AStyleChosenForTheParagraphCountsOverItsOwn) {
    TextEditSession session;
    session.region.bold = true;
    session.bold = true;  // as the editor opened the bold paragraph
    // The choice is not bold but italic. It has to clear the bold already set on the session, and
    // the region's own bold must not bring it back into the snapshot.
    choose_standard_font(session, {false, edit::StandardFamily::Times, true});
    const LayoutSnapshot snapshot = layout_snapshot(session);
    EXPECT_FALSE(snapshot.bold) << "shown no longer bold";
    EXPECT_TRUE(snapshot.italic);
    EXPECT_EQ(line_input_font(snapshot, 1.0f).family, FontFamily::Proportional);
}

// Draws the field alone, 200 wide, once per frame. The members the lambda reads are declared
// before the finder, so they are constructed by the time the finder takes hold of them.
struct LineInputFrames : ::testing::Test {
    testing::WidgetFrame ui{false, ImVec2(420, 300)};
    TextEditSession session;
    std::optional<bool> answer;
    bool copy_allowed = true;
    ItemFinder finder{ui, [this] {
                          LineInputValues values{.session = session, .answer = answer};
                          values.box_width = 200;
                          values.copy_allowed = copy_allowed;
                          edit_text_line_input(values);
                      }};
    void SetUp() override {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Escape] = kEscape;
        io.KeyMap[ImGuiKey_Enter] = kEnter;
        io.KeyMap[ImGuiKey_End] = kEnd;
        io.KeyMap[ImGuiKey_LeftArrow] = kLeft;
        session.text =
            "\xC3\xA9"
            "a";  // "éa": the first character takes two bytes
        // The focus is requested before the first frames, so the field already holds the keyboard
        // when a test sends its first key.
        session.focus_request = true;
        finder.frame();
        finder.frame();
    }
    // Holds the key down for one frame and releases it in a second. ImGui reports a press when a
    // key goes from up to down, so without the release frame a second press of the same key would
    // not count as new. The modifiers are let go together with the key.
    void press(int key, bool ctrl = false, bool shift = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = ctrl;
        io.KeyShift = shift;
        io.KeysDown[key] = true;
        finder.frame();
        io.KeysDown[key] = false;
        io.KeyCtrl = io.KeyShift = false;
        finder.frame();
    }
};

TEST_F(LineInputFrames, SelectionIsInBytesOnCharacterBoundaries) {
    EXPECT_FALSE(session.focus_request) << "served";
    press(kEnd);
    EXPECT_FALSE(session.selection) << "a cursor alone selects nothing";
    press(kLeft, false, true);
    // The text is three bytes long, with "é" at 0 to 2 and "a" at 2 to 3. Shift+Left from the end
    // therefore covers the last byte only.
    EXPECT_EQ(session.selection, (std::pair<std::size_t, std::size_t>{2, 3}));
    EXPECT_FALSE(answer);
}

TEST_F(LineInputFrames, TheCaretAskedForGoesInOnceTheFieldHoldsTheKeyboard) {
    session.caret_request = 2;  // after "é"
    finder.frame();
    EXPECT_FALSE(session.caret_request) << "served";
    press(kLeft, false, true);
    // One step left from byte 2 crosses the whole of "é", both bytes. Had the caret stayed at the
    // end, the selection would be 2 to 3 instead, so this proves where the caret was put.
    EXPECT_EQ(session.selection, (std::pair<std::size_t, std::size_t>{0, 2}));
}

TEST_F(LineInputFrames, EnterBreaksTheLineAndCtrlEnterCommitsAndEscapeCancels) {
    press(kEnd);
    press(kEnter);
    EXPECT_EQ(session.text,
              "\xC3\xA9"
              "a\n");
    EXPECT_FALSE(answer);
    press(kEnter, true);
    EXPECT_EQ(answer, true);
    // The earlier commit left true in the answer; it is cleared so that the false expected below
    // must come from the second round of keys. The focus is requested again and given a frame
    // before those keys go down.
    answer.reset();
    session.focus_request = true;
    finder.frame();
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = true;
    // Both keys go down in the same frame, which press() cannot do since it handles one key per
    // call. Only then do the two answers compete.
    io.KeysDown[kEscape] = io.KeysDown[kEnter] = true;
    finder.frame();
    io.KeysDown[kEscape] = io.KeysDown[kEnter] = false;
    io.KeyCtrl = false;
    EXPECT_EQ(answer, false) << "Escape wins over Ctrl+Enter";
}

TEST_F(LineInputFrames, ItalicTextLeansAndUprightTextStands) {
    for (const bool italic : {false, true}) {
        SCOPED_TRACE(italic ? "italic" : "upright");
        session.italic = italic;
        // The new style has to be drawn once before the glyphs of its font are looked up.
        finder.frame();
        const FontRef font =
            font_for(ImGui::GetCurrentContext(), line_input_font(layout_snapshot(session), 1.0f));
        const auto glyphs = testing::drawn_glyphs(font, 'a');
        ASSERT_EQ(glyphs.size(), 1u);
        const float height = glyphs[0].rect.GetHeight();
        // A slanted glyph leans by a fifth of its height, so one 10 pixels high leans about 2;
        // half a pixel of difference is allowed. Upright glyphs must not lean at all.
        if (italic)
            EXPECT_NEAR(glyphs[0].lean, height * 0.2f, 0.5f);
        else
            EXPECT_EQ(glyphs[0].lean, 0.0f);
    }
}

TEST_F(LineInputFrames, AClickElsewhereCommitsUnlessHeld) {
    ImGuiIO& io = ImGui::GetIO();
    // A point inside the 420 by 300 display but away from the field, which is 200 wide. The button
    // is pressed in one frame and released in the next, and the answer is then true, as with
    // Ctrl+Enter.
    io.MousePos = ImVec2(300, 250);
    io.MouseDown[0] = true;
    finder.frame();
    io.MouseDown[0] = false;
    finder.frame();
    EXPECT_EQ(answer, true);
}

// Draws the menu alone. Each frame overwrites the last result, so a test must read it right after
// the frame that matters.
struct MenuFrames : ::testing::Test {
    testing::WidgetFrame ui{false, ImVec2(420, 300)};
    TextEditSession session;
    bool copy_allowed = true;
    LineInputMenuResult last;
    ItemFinder finder{ui, [this] { last = line_input_menu(session, copy_allowed); }};
    ImGuiID item(const char* label) {
        // FindWindowByName gives null until the window has been drawn once, so tests run a frame
        // before they ask for an item.
        return item_id(ImGui::FindWindowByName("widgets"), {}, label);
    }
};

TEST_F(MenuFrames, CutTakesAWholeCharacterSelectionOnly) {
    session.text =
        "\xC3\xA9"
        "a";
    // Byte 1 is the second byte of "é". Cutting from there would leave half a character behind, so
    // the click must leave the text as it is.
    session.selection = std::pair<std::size_t, std::size_t>{1, 3};  // inside "é"
    finder.frame();
    const auto cut = finder.find(item("Cut"));
    ASSERT_TRUE(cut);
    finder.click(*cut);
    EXPECT_EQ(session.text,
              "\xC3\xA9"
              "a")
        << "not on a boundary: nothing changes";
    // The same range moved to the boundary after "é". The cut now takes "a", clears the selection,
    // asks for the focus back and fills the clipboard.
    session.selection = std::pair<std::size_t, std::size_t>{2, 3};
    finder.click(*cut);
    EXPECT_EQ(session.text, "\xC3\xA9");
    EXPECT_FALSE(session.selection);
    EXPECT_TRUE(session.focus_request);
    EXPECT_STREQ(ImGui::GetClipboardText(), "a");
}

TEST_F(MenuFrames, WithoutCopyPermissionCopyAndCutAreDisabledAndPasteWorks) {
    session.text = "abc";
    session.selection = std::pair<std::size_t, std::size_t>{0, 3};
    copy_allowed = false;
    finder.frame();
    const auto cut = finder.find(item("Cut"));
    ASSERT_TRUE(cut);
    // The click lands on a disabled item: the text stays, and no focus is requested, which shows
    // that the item did not act at all.
    finder.click(*cut);
    EXPECT_EQ(session.text, "abc");
    EXPECT_FALSE(session.focus_request);
    const auto paste = finder.find(item("Paste and match formatting"));
    ASSERT_TRUE(paste);
    bool pasted = false;
    ImGuiIO& io = ImGui::GetIO();
    // The mouse is driven by hand here, so that the paste flag is read straight after the release
    // frame, before another frame can replace the result.
    io.MousePos = *paste;
    finder.frame();
    io.MouseDown[0] = true;
    finder.frame();
    io.MouseDown[0] = false;
    finder.frame();
    pasted = last.paste;
    EXPECT_TRUE(pasted);
    EXPECT_TRUE(session.focus_request);
}

}  // namespace
}  // namespace ts::ui

namespace ts::ui {
namespace {

// Offsets are bytes. "Hello" is 0 to 5, two spaces follow, "bréve" is 7 to 13 since "é" takes two
// bytes, and "world" is 14 to 19 after the line break. An offset at a word's end still belongs to
// that word (5 and 13), one between the two spaces gives an empty range (6), and one past the text
// counts as its end (99).
TEST(LineInput, TheWordAroundAPlace) {
    struct Case {
        std::size_t at;
        std::pair<std::size_t, std::size_t> word;
    };
    const std::string_view text = "Hello  br\xC3\xA9ve\nworld";
    const Case cases[] = {
        {0, {0, 5}},   {3, {0, 5}},   {5, {0, 5}},  {6, {6, 6}},
        {8, {7, 13}},  {13, {7, 13}}, {14, {14, 19}}, {99, {14, 19}},
    };
    for (const Case& c : cases) EXPECT_EQ(word_around(text, c.at), c.word) << c.at;
}

// Builds a region with one "line" and one piece for each top given. For {700, 686} the text is
// "line\nline" and the pieces cover bytes 0 to 4 and 5 to 9, leaving out the line break. Each box
// reaches from 10 below its top up to the top.
edit::TextRegion lines_at(std::initializer_list<double> tops) {
    edit::TextRegion region;
    for (const double top : tops) {
        if (!region.text.empty()) region.text += '\n';
        const std::size_t start = region.text.size();
        region.text += "line";
        region.pieces.push_back({start, region.text.size(), 0, {10, top - 10, 90, top}});
    }
    return region;
}

TEST(LineInput, TheLinePitchIsThePagesMeanGapAndScalesWithANewSize) {
    EXPECT_EQ(region_line_pitch(lines_at({700})), 0) << "one line has none";
    EXPECT_DOUBLE_EQ(region_line_pitch(lines_at({700, 686, 672})), 14);
    // The gaps are 20 and 8, and their mean is 14, the same as for the even lines above.
    EXPECT_DOUBLE_EQ(region_line_pitch(lines_at({700, 680, 672})), 14) << "the mean";
    TextEditSession session;
    session.region = lines_at({700, 686, 672});
    session.region.size = 10;
    EXPECT_DOUBLE_EQ(layout_snapshot(session).line_pitch, 14);
    // Doubling the size from the region's 10 to 20 doubles the pitch from 14 to 28.
    session.format.font_size = 20;
    EXPECT_DOUBLE_EQ(layout_snapshot(session).line_pitch, 28);
}

// The field's text in its own layout: the line under the pointer and the
// boundary nearest along it; a click there puts the caret on that word,
// and a double click selects the word.
struct WordFrames : ::testing::Test {
    testing::WidgetFrame ui{false, ImVec2(420, 300)};
    TextEditSession session;
    std::optional<bool> answer;
    ImVec2 field_min;
    float hello_brave = 0;  // the width of "Hello br"
    float first_line = 0;   // of "Hello brave world"
    float widest = 0;       // laid_out_width of the text
    LaidOutText laid;
    std::vector<ImVec2> probes;          // points from the text origin
    std::vector<std::size_t> found;      // the offset at each, in the field's font
    ItemFinder finder{ui, [this] {
                          LineInputValues values{.session = session, .answer = answer};
                          values.box_width = 300;
                          edit_text_line_input(values);
                          // Read directly after the field is drawn, because ImGui keeps the
                          // rectangle of the last item only.
                          field_min = ImGui::GetItemRectMin();
                          const LayoutSnapshot snapshot = layout_snapshot(session);
                          // CalcTextSize measures in the current font, so the field's font is set
                          // before the widths are taken and stays set while the probes are looked
                          // up.
                          SizedFont font(line_input_font(snapshot, 1.0f));
                          hello_brave = ImGui::CalcTextSize("Hello br").x;
                          first_line = ImGui::CalcTextSize("Hello brave world").x;
                          widest = laid_out_width(snapshot, 1.0f, session.text);
                          // Laid out at the same width of 300 as the field's box, so that lines
                          // break at the same places in both.
                          laid = line_input_layouter(snapshot, 1.0f, session.text, 300);
                          found.clear();
                          for (const ImVec2 probe : probes)
                              found.push_back(laid_out_offset_at(laid, session.text, probe));
                      }};
    void SetUp() override {
        session.text = "Hello brave world\nsecond line";
        session.region.size = 12;
        session.focus_request = true;
        finder.frame();
        finder.frame();
    }
    void click(ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = true;
        finder.frame();
        io.MouseDown[0] = false;
        finder.frame();
    }
};

// The page's size is the em of the text: "Hello" at 36 points is as wide
// in the field as the face's advances make it at 36.
TEST_F(WordFrames, TheFieldShowsTheTextAtThePagesEm) {
    const fonts::FontProgram inter = fonts::fallback_face_programs().front();
    double advances = 0;
    // Advances are in parts of the em, so their sum times 12 is the width at 12 points. Rounding
    // each of the eight glyphs to whole pixels can add up, hence the tolerance of 2.
    for (const char32_t c : std::u32string_view(U"Hello br"))
        advances += fonts::char_glyph_outline(inter, c).value().advance;
    // Glyphs advance by whole pixels of the bake.
    EXPECT_NEAR(hello_brave, advances * 12, 2.0) << "at 12 points";
}

TEST_F(WordFrames, TheLaidOutWidthIsTheWidestLines) {
    EXPECT_GT(first_line, 0);
    EXPECT_FLOAT_EQ(widest, first_line) << "wider than \"second line\"";
}

TEST_F(WordFrames, AClickPutsTheCaretOnTheWordAndADoubleClickSelectsIt) {
    // The probes use the widths and line height measured by the frames in SetUp, and the frame
    // below fills the found offsets. The second line starts at byte 18, after the 17 bytes of the
    // first and its line break; a point far left of a line gives its start, and one beyond
    // everything gives the text's end.
    probes = {ImVec2(hello_brave + 0.5f, 2), ImVec2(-50, laid.line_height * 1.5f),
              ImVec2(999, 999)};
    finder.frame();
    EXPECT_EQ(found, (std::vector<std::size_t>{8, 18, session.text.size()}))
        << "after \"Hello br\", the second line's start, the end";
    probes.clear();

    // The place between "br" and "ave", at byte 8, half a line down. It is inside "brave", which
    // covers bytes 6 to 11, the range the double click must select.
    const ImVec2 brave(field_min.x + hello_brave, field_min.y + laid.line_height / 2);
    click(brave);
    EXPECT_FALSE(session.selection);
    click(brave);  // the second click of a double click
    finder.frame();
    EXPECT_EQ(session.selection, (std::pair<std::size_t, std::size_t>{6, 11}));
}

}  // namespace
}  // namespace ts::ui
