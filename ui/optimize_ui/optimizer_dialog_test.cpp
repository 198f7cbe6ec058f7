// The PDF Optimizer and Space Audit dialogs in real frames of the App: the
// preset row, the image rows and their lists, the discard boxes, the
// switch to the audit and back, and the audit's table.
#include "ui/optimize_ui/optimizer_dialog.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/app/dialog_hub.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/drawn_glyphs.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/prompt_window.hpp"

namespace ts::ui {
namespace {

using optimize::ImageCompression;

// Drives the App frame by frame with the dialog open. Tests change the state directly or through
// pointer clicks, then call logged_frame and search its text with shows. The text is that of the
// last logged frame, so after a change a test must log again before it checks.
struct OptimizerFrames : AppFrames {
    std::string texts;
    // Refers into the App held by the base class, which is constructed before this member, so
    // edits made here reach the state the dialog draws.
    OptimizeState& state = app.optimize;

    // Over a tab whose document cannot be edited, so the audit finds nothing.
    void open_dialog() {
        start();
        add_document("viewonly.pdf");
        app.documents.active_tab = 0;
        app.requests.dialog = DialogKind{Dialog::Optimize, 0};
        // click_item looks for items by position, so the window must have stopped growing before a
        // test clicks.
        settle();
        ASSERT_TRUE(app.requests.dialog);
        ASSERT_EQ(app.requests.dialog->kind, Dialog::Optimize);
    }
    // The toolkit's log ends with any window that is not a child, so this
    // frame draws the dialog's window itself and logs inside it.
    void logged_frame() {
        shell.frame([this](ShellContext& context) {
            frame_logic(app, context);
            // With the request taken out, frame_ui does not draw the dialog a second time; it is
            // put back right after, so later frames still show it. A dialog must be open, because
            // the request is dereferenced below.
            const std::optional<DialogKind> shown =
                std::exchange(app.requests.dialog, std::nullopt);
            frame_ui(app, context);
            app.requests.dialog = shown;
            // This outcome is dropped at the end of the frame, so a logged frame can read the
            // dialog but not close or switch it.
            DialogOutcome outcome = fresh_outcome(*shown);
            PromptWindow window = prompt_window(context.imgui(), "dialog");
            if (window.begin(dialog_width(shown->kind)))
                texts = logged_text([&] { dialog_content_style(app, outcome, context); });
            window.end();
        });
    }
    // Frames until the window stops changing its size.
    void settle() {
        // No real size equals -1, so at least two frames run before the size can count as stable.
        // If it never settles, the loop ends after 30 frames without failing.
        ImVec2 last(-1.0f, -1.0f);
        for (int i = 0; i < 30; ++i) {
            frame();
            ImGuiWindow* window = dialog();
            if (window && window->Size.x == last.x && window->Size.y == last.y) return;
            if (window) last = window->Size;
        }
    }
    bool shows(std::string_view text) const { return texts.find(text) != std::string::npos; }
    ImGuiWindow* dialog() { return testing::modal_window(*this, "dialog"); }

    // Moves the pointer down the column at `x` of the window until the item
    // is hovered, then clicks it.
    bool click_item(ImGuiWindow* window, ImGuiID id, float x) {
        if (window == nullptr) return false;
        // The start of the window's content in screen coordinates; `x` is an offset from it, not
        // from the window's edge.
        const ImVec2 start = window->DC.CursorStartPos;
        for (float y = start.y; y < window->Pos.y + window->Size.y; y += 2.0f) {
            shell.move_pointer(ImVec2(start.x + x, y));
            frame();

            // Hovering is known once the frame at the new pointer position has been drawn, so the
            // id is read after it.
            if (ImGui::GetCurrentContext()->HoveredId == id) {
                // The first hit lies within one 2-pixel step of the item's top edge, so going 3
                // pixels lower puts the click inside the item and not on its border.
                testing::click_at(*this, ImVec2(start.x + x, y + 3.0f));
                return true;
            }
        }
        return false;
    }
    // The open combo's list.
    ImGuiWindow* combo_list() { return testing::modal_window(*this, "##Combo_00"); }
    // Opens the combo, then clicks the entry in its list, and returns false if either cannot be
    // found. The entry's id is hashed from its label within the list's window, so `entry` must be
    // the label exactly as drawn.
    bool choose(ImGuiID combo, float x, const char* entry) {
        if (!click_item(dialog(), combo, x)) return false;
        // A list that has just opened takes its size in the frames after.
        frame();
        frame();
        ImGuiWindow* list = combo_list();
        return list != nullptr && click_item(list, list->GetID(entry), 10.0f);
    }
    // Rebuilds an item's id outside the frame that draws it: starting from the window's root id,
    // each part is hashed with the previous result as seed, as nested ImGui ids are. The path
    // {"color", "##color-compression"} names the combo inside the colour group. The dialog must be
    // open, as its window is dereferenced.
    ImGuiID id_in(std::initializer_list<const char*> path) {
        ImGuiWindow* window = dialog();
        ImGuiID id = window->IDStack.front();
        for (const char* part : path) id = ImHashStr(part, 0, id);
        return id;
    }
};

TEST(OptimizerDialog, ThePresetRowNamesThePresetAndAppliesOne) {
    OptimizerFrames frames;
    frames.open_dialog();
    frames.logged_frame();
    EXPECT_TRUE(frames.shows("Settings")) << frames.texts;
    EXPECT_TRUE(frames.shows("Standard")) << frames.texts;

    // 80 is Mobile's quality, but with the other numbers and the grayscale class unchanged the
    // options match neither preset.
    frames.state.settings.options.color_images.quality = 80;
    frames.logged_frame();
    EXPECT_TRUE(frames.shows("Custom")) << frames.texts;

    // Put in before the pick, so the check after it shows that choosing from the menu leaves the
    // list alone.
    frames.state.settings.discard = {6};
    ASSERT_TRUE(frames.choose(frames.id_in({"##optimize-preset"}), 150.0f, "Mobile"));
    for (const auto* images : {&frames.state.settings.options.color_images,
                               &frames.state.settings.options.gray_images}) {
        EXPECT_EQ(images->target_ppi, 96);
        EXPECT_EQ(images->above_ppi, 144);
        EXPECT_EQ(images->quality, 80);
    }
    EXPECT_EQ(frames.state.settings.discard, std::vector<std::uint8_t>{6});
    frames.logged_frame();
    EXPECT_TRUE(frames.shows("Mobile")) << frames.texts;
}

TEST(OptimizerDialog, TheThresholdFollowsTheTargetInTheSameFrame) {
    OptimizerFrames frames;
    frames.open_dialog();
    frames.state.settings.options.color_images.above_ppi = 100;
    frames.state.settings.options.gray_images.target_ppi = 300;
    // A single frame has to correct both classes. The colour threshold rises from 100 to 150, and
    // the grayscale one rises to the new target of 300 without the target being pulled down.
    frames.frame();
    EXPECT_EQ(frames.state.settings.options.color_images.above_ppi, 150);
    EXPECT_EQ(frames.state.settings.options.gray_images.above_ppi, 300);
    EXPECT_EQ(frames.state.settings.options.gray_images.target_ppi, 300);
}

TEST(OptimizerDialog, ZipHidesTheQualityAndJpegFromItStartsAtMedium) {
    OptimizerFrames frames;
    frames.open_dialog();
    optimize::ImageOptions& color = frames.state.settings.options.color_images;
    color.quality = 80;
    ASSERT_TRUE(frames.choose(frames.id_in({"color", "##color-compression"}), 200.0f, "ZIP"));
    EXPECT_EQ(color.compression, ImageCompression::Zip);
    EXPECT_EQ(frames.state.settings.options.gray_images.compression, ImageCompression::Jpeg)
        << "the other class keeps its own";
    frames.logged_frame();
    // One Quality row left: the grayscale class's.
    const std::size_t first = frames.texts.find("Quality");
    // Two searches count the rows: the first must find the label, and the second, starting one
    // character later, must not.
    ASSERT_NE(first, std::string::npos) << frames.texts;
    EXPECT_EQ(frames.texts.find("Quality", first + 1), std::string::npos) << frames.texts;

    ASSERT_TRUE(frames.choose(frames.id_in({"color", "##color-compression"}), 200.0f, "JPEG"));
    EXPECT_EQ(color.compression, ImageCompression::Jpeg);
    EXPECT_EQ(color.quality, 60) << "the ZIP choice does not carry the 80";
    // This removes the grayscale Quality row, so a quality word found in the next log can come
    // from the colour class alone.
    frames.state.settings.options.gray_images.compression = ImageCompression::Zip;
    frames.logged_frame();
    EXPECT_TRUE(frames.shows("Medium")) << frames.texts;
    EXPECT_FALSE(frames.shows("High")) << frames.texts;

    // 95 differs from the 60 that a switch from ZIP sets, so a reset on choosing JPEG again would
    // show.
    color.quality = 95;
    ASSERT_TRUE(frames.choose(frames.id_in({"color", "##color-compression"}), 200.0f, "JPEG"));
    EXPECT_EQ(color.quality, 95) << "JPEG chosen again over JPEG keeps its quality";
}

TEST(OptimizerDialog, AQualityShowsItsNearestWord) {
    const struct {
        std::uint8_t quality;
        const char* word;
    } cases[] = {{35, "Minimum"}, {52, "Low"},  {53, "Medium"},
                 {70, "Medium"},  {87, "High"}, {88, "Maximum"}};
    OptimizerFrames frames;
    frames.open_dialog();
    // With grayscale on ZIP a single quality word is on the page, which lets the loop demand that
    // the other words are absent.
    frames.state.settings.options.gray_images.compression = ImageCompression::Zip;
    for (const auto& c : cases) {
        frames.state.settings.options.color_images.quality = c.quality;
        frames.logged_frame();
        EXPECT_TRUE(frames.shows(c.word)) << +c.quality << frames.texts;
        for (const auto& other : cases) {
            // 53 and 70 both read as Medium, so entries are skipped by word and not by position.
            // The string_view makes this a comparison of characters, not of pointers.
            if (std::string_view(other.word) != c.word) {
                EXPECT_FALSE(frames.shows(other.word)) << +c.quality << frames.texts;
            }
        }
    }
}

TEST(OptimizerDialog, TheDiscardBoxesEditTheListAndPromiseWhatTheyRemove) {
    OptimizerFrames frames;
    frames.open_dialog();
    frames.state.tab = OptimizerTab::DiscardUserData;
    frames.logged_frame();
    EXPECT_TRUE(frames.shows("Discard all comments")) << frames.texts;
    // The comments box must not promise more than its kind removes.
    EXPECT_FALSE(frames.shows("forms and multimedia")) << frames.texts;
    EXPECT_TRUE(frames.shows("Discard hidden text")) << frames.texts;

    frames.state.tab = OptimizerTab::DiscardObjects;
    frames.logged_frame();
    EXPECT_TRUE(frames.shows("Discard bookmarks")) << frames.texts;
    EXPECT_TRUE(frames.shows("Discard document tags")) << frames.texts;

    // Ticking a hidden-information kind adds it once; unticking removes
    // every copy. The preset does not care.
    ASSERT_TRUE(frames.click_item(frames.dialog(), frames.id_in({"Discard bookmarks"}), 10.0f));
    EXPECT_EQ(frames.state.settings.discard, std::vector<std::uint8_t>{6});
    frames.logged_frame();
    EXPECT_TRUE(frames.shows("Standard")) << frames.texts;
    frames.state.settings.discard = {6, 3, 6};
    ASSERT_TRUE(frames.click_item(frames.dialog(), frames.id_in({"Discard bookmarks"}), 10.0f));
    EXPECT_EQ(frames.state.settings.discard, std::vector<std::uint8_t>{3});

    // Document tags are a flag in the options and not a kind in the list, so this tick, unlike the
    // bookmarks one, changes the preset's name.
    ASSERT_TRUE(frames.click_item(frames.dialog(), frames.id_in({"Discard document tags"}), 10.0f));
    EXPECT_TRUE(frames.state.settings.options.discard_document_tags);
    frames.logged_frame();
    EXPECT_TRUE(frames.shows("Custom")) << frames.texts;
}

TEST(OptimizerDialog, AnAuditWithoutADocumentHasOnlyItsTotalAndOkGoesBack) {
    OptimizerFrames frames;
    frames.open_dialog();
    // A row left from an earlier audit. The open tab has no editable document, so a new audit
    // gives none, and the list is empty afterwards only if the click replaced it.
    frames.state.space_audit_entries = {{5, 1.0, optimize::SpaceCategory::Fonts}};
    ImGuiWindow* window = frames.dialog();
    ASSERT_NE(window, nullptr);
    const std::string audit(tr("Audit space usage…"));
    // Aims at the middle of the audit button: 20 pixels in from the window's left edge plus half
    // the button's width, and 30 pixels above the bottom edge, where the footer is. A button 160
    // wide is clicked at 100.
    testing::click_at(frames, ImVec2(window->Pos.x + 20.0f + dialog_button_width(audit) * 0.5f,
                                     window->Pos.y + window->Size.y - 30.0f));
    ASSERT_TRUE(frames.app.requests.dialog);
    ASSERT_EQ(frames.app.requests.dialog->kind, Dialog::AuditSpace);
    EXPECT_TRUE(frames.state.space_audit_entries.empty()) << "the audit ran again";
    // The audit has a different size from the optimizer, so it needs its own frames to settle
    // before its OK button is located.
    frames.settle();
    frames.logged_frame();
    EXPECT_TRUE(frames.shows("Description\tBytes\tPercentage\nTotal\t0\t100.00%\n"))
        << frames.texts;

    const std::string ok(tr("OK"));
    const RowButton row[] = {{ok, true}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", row, 0));
    ASSERT_TRUE(frames.app.requests.dialog);
    EXPECT_EQ(frames.app.requests.dialog->kind, Dialog::Optimize);
}

TEST(OptimizerDialog, TheAuditTableShowsPlainBytesAndTwoDecimals) {
    OptimizerFrames frames;
    frames.start();
    frames.app.requests.dialog = DialogKind{Dialog::AuditSpace, 0};
    // The rows are put in directly and their percentages do not fit their bytes, which shows that
    // percentages are printed as given, while the total is added up: 1234567 + 33 = 1234600.
    frames.state.space_audit_entries = {{1234567, 7.5, optimize::SpaceCategory::Images},
                                        {0, 0.0, optimize::SpaceCategory::Fonts},
                                        {33, 92.5, optimize::SpaceCategory::Patterns}};
    frames.logged_frame();
    EXPECT_TRUE(
        frames.shows("Images\t1234567\t7.50%\n"
                     "Patterns (graphics objects)\t33\t92.50%\n"
                     "Total\t1234600\t100.00%\n"))
        << frames.texts;
    EXPECT_FALSE(frames.shows("Fonts")) << "a kind without bytes has no row";
}

// The table is as wide as its texts with 24 points between the columns,
// not as wide as the window: the right edge of the percentages (the last
// glyph of each, a "%") lies at the sum of the widest texts.
TEST(OptimizerDialog, EachAuditColumnIsAsWideAsItsWidestText) {
    testing::WidgetFrame ui;
    OptimizeState state;
    state.space_audit_entries = {{1234567, 7.5, optimize::SpaceCategory::Images},
                                 {33, 92.5, optimize::SpaceCategory::Patterns}};
    DialogOutcome outcome;
    ui.frame([&] { space_audit_body(state, outcome, light_palette()); });
    // ImGui settles a window's layout over its first frames, so the body is drawn again before the
    // glyphs are read.
    ui.frame([&] { space_audit_body(state, outcome, light_palette()); });
    // These texts are untranslated, so the expected widths hold as long as the dialog shows
    // English.
    const std::vector<AuditRow> rows = audit_row_texts(state.space_audit_entries);
    float table = 2 * 24.0f;
    for (std::size_t c = 0; c < 3; ++c) {
        float widest = 0.0f;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Must pick the same fonts as the dialog: the strong total row can be the widest text
            // of a column, and measuring it in the body font would give a wrong sum.
            const FontId font = r + 1 == rows.size() ? semibold_font(13.0f) : FontId{};
            widest = std::max(widest, text_size(font, rows[r][c]).x);
        }
        table += widest;
    }
    const FontRef body = font_for(ui.context(), FontId{});
    const std::vector<testing::DrawnGlyph> percent = testing::drawn_glyphs(body, u'%');
    // Searching the body font alone leaves out the total's "%", which is drawn in the strong font.
    ASSERT_EQ(percent.size(), 2u) << "the two kinds' rows";
    const ImFontGlyph* glyph = body.font->FindGlyphNoFallback(u'%');
    // A glyph's drawn box ends at its ink, while a text's width runs to the advance. This gap,
    // scaled from the font's own size to the drawn size, leads from one to the other: an advance
    // of 10 and ink ending at 9, drawn at half size, give 0.5.
    const float after_ink = (glyph->AdvanceX - glyph->X1) * body.size / body.font->FontSize;
    for (const testing::DrawnGlyph& drawn : percent)
        EXPECT_NEAR(drawn.rect.Max.x + after_ink, ImGui::GetStyle().WindowPadding.x + table, 0.5f);
}

TEST(OptimizerDialog, TheAuditOfAnOpenDocumentCoversItsFile) {
    TestFolder folder;
    OptimizerFrames frames;
    frames.start();
    // The audit is read right after open_paths with no frame in between, so the document has to be
    // open by the time that call returns.
    frames.app.synchronous_work = true;
    const std::string path = testing::write_pdf(folder.path() / "a.pdf", 2);
    open_paths(area_scope(frames.app), path);
    const auto entries = space_audit_entries(frames.app.documents);
    // The audit returns as many entries as there are categories; leaving out those without bytes
    // is the work of audit_row_texts.
    ASSERT_EQ(entries.size(), optimize::kSpaceCategoryCount);
    std::uint64_t total = 0;
    for (const auto& entry : entries) total += entry.bytes;
    // The sum may exceed the file's size but must not fall short of it, or part of the file would
    // be missing from the audit.
    EXPECT_GE(total, std::filesystem::file_size(path));
}

}  // namespace
}  // namespace ts::ui
