// The Protect Using Password dialog: strength and validation tables, the
// state it keeps over frames, and the protection a saved copy really has.
#include "ui/dialogs/protect_dialog.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/testing/item_finder.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// A level needs both its class count and its length. Twelve lower-case letters are long enough for
// Strong but hold one class, so they stay Weak, and eleven characters with all four classes stop
// at Medium. The eight Cyrillic letters sit exactly on the lower limit: two cases and eight
// characters make Medium. The last password reaches Strong with eight Chinese characters plus a,
// B, 3 and !, twelve in all.
TEST(ProtectDialog, StrengthCountsClassesAndCharacters) {
    const struct {
        const char* password;
        PasswordStrength strength;
    } cases[] = {
        {"Abcdefgh1", PasswordStrength::Medium},      // nine: upper, lower, digit
        {"Abcdefgh1!xyz", PasswordStrength::Strong},  // and a symbol, thirteen
        {"abcdefghijkl", PasswordStrength::Weak},     // twelve lower-case letters
        {"abcdefg1", PasswordStrength::Medium},       // seven and a digit
        {"Abcdefgh1!x", PasswordStrength::Medium},    // eleven: one short of Strong
        // Two-byte letters count once each: eleven characters (21 bytes)
        // stay Medium, twelve are Strong.
        {"\u00c9\u00e9\u00c9\u00e9\u00c9\u00e9\u00c9\u00e9\u00c9\u00e91", PasswordStrength::Medium},
        {"\u00c9\u00e9\u00c9\u00e9\u00c9\u00e9\u00c9\u00e9\u00c9\u00e9\u00c91",
         PasswordStrength::Strong},
        // Six Greek letters of both cases are 12 bytes but 6 characters.
        {"\u0391\u03b1\u0392\u03b2\u0393\u03b3", PasswordStrength::Weak},
        {"\u0436\u0416\u0436\u0416\u0436\u0416\u0436\u0416", PasswordStrength::Medium},
        {"\u4e2d\u6587\u5bc6\u7801\u4e2d\u6587\u5bc6\u7801aB3!", PasswordStrength::Strong},
        {"", PasswordStrength::Weak},
    };
    for (const auto& c : cases) {
        // The password is printed on failure, because the loop would otherwise not tell which row
        // failed.
        EXPECT_EQ(password_strength(c.password), c.strength) << c.password;
    }
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(strength_color(PasswordStrength::Weak), (Color32{211, 47, 47, 255}));
    EXPECT_EQ(strength_color(PasswordStrength::Strong), (Color32{45, 157, 91, 255}));
}

// How many vertices of one colour a call drew and how far the farthest
// lies from `centre`.
struct MarkVertices {
    // Zero means the colour was not drawn at all; farthest then stays 0 too, so a check of the
    // radius needs a check of the count beside it.
    int count = 0;
    float farthest = 0;
};

// Measures a shape from the vertices a draw list gained from index `from` on. The caller has to
// read the buffer's size before it draws, or older vertices of the same colour are counted as
// well.
MarkVertices vertices_of(const ImDrawList& list, int from, ImVec2 centre, ImU32 colour) {
    MarkVertices found;
    for (int i = from; i < list.VtxBuffer.Size; ++i) {
        const ImDrawVert& vertex = list.VtxBuffer[i];
        // The packed colour is compared whole, alpha included, so a vertex of the same hue with
        // another alpha is left out.
        if (vertex.col != colour) continue;
        ++found.count;
        // For a round shape about `centre`, the greatest distance of a vertex is its outer radius.
        found.farthest =
            std::max(found.farthest, std::hypot(vertex.pos.x - centre.x, vertex.pos.y - centre.y));
    }
    return found;
}

// Reads the mark's shape from its geometry rather than from pixels: the farthest vertex of each
// colour gives the radius, about 8 for the accent disc, 3 for the white dot and 8.25 for the ring.
// Each state must also leave out the colours of the other one.
TEST(ProtectDialog, TheSegmentMarkIsADiscWithADotOrARing) {
    const ThemePalette& palette = light_palette();
    testing::WidgetFrame ui;
    for (const bool selected : {true, false}) {
        // Declared outside the lambda so that the checks can run after the frame has ended.
        MarkVertices disc;
        MarkVertices dot;
        MarkVertices ring;
        ui.frame([&] {
            ImDrawList* list = ImGui::GetWindowDrawList();
            // Taken before the button draws, so that what the window has already drawn is not
            // measured.
            const int from = list->VtxBuffer.Size;
            // The button moves the cursor on, so the row's top left corner has to be read before
            // the call.
            const ImVec2 at = ImGui::GetCursorScreenPos();
            segment_toggle_button(palette, selected, "Viewing");
            // The mark sits 9 points in, on the middle of the 26-point row.
            const ImVec2 centre(at.x + 9.0f, at.y + 13.0f);
            disc = vertices_of(*list, from, centre, to_imgui(palette.accent));
            dot = vertices_of(*list, from, centre, IM_COL32_WHITE);
            ring = vertices_of(*list, from, centre, to_imgui(palette.text_secondary));
        });
        if (selected) {
            EXPECT_GT(disc.count, 0);
            EXPECT_NEAR(disc.farthest, 8.0f, 1.0f);
            EXPECT_GT(dot.count, 0);
            EXPECT_NEAR(dot.farthest, 3.0f, 1.0f);
            EXPECT_EQ(ring.count, 0);
        } else {
            EXPECT_EQ(disc.count, 0);
            EXPECT_EQ(dot.count, 0);
            EXPECT_GT(ring.count, 0);
            // A 1.5-point line around 7.5: from 6.75 to 8.25, and its fringe.
            EXPECT_NEAR(ring.farthest, 8.25f, 1.0f);
        }
    }
}

// The choices are radio buttons with their state, and each password field
// is named by the label shown above it; a click where the tree puts the
// other choice picks it.
TEST(ProtectDialog, ChoicesAndPasswordFieldsTellTheWidgetTreeTheirNames) {
    // One draw function serves the recording and the click, so both see the same two choices and
    // the same state.
    testing::WidgetFrame ui;
    bool for_viewing = true;
    std::string password;
    const auto draw = [&] {
        ui.frame([&] {
            const ThemePalette palette = theme_palette(ui.context());
            // A click changes the shared flag in the middle of the frame. When Editing is clicked,
            // Viewing has already been drawn as selected, so the new choice shows from the next
            // frame on.
            if (segment_toggle_button(palette, for_viewing, "Viewing")) for_viewing = true;
            if (segment_toggle_button(palette, !for_viewing, "Editing")) for_viewing = false;
            labeled_password_field("Type Password", "pw", password);
        });
    };
    const testing::RecordedWidgets shown = testing::recorded_widgets(ui.context(), draw);
    const WidgetNode* viewing = shown.only(WidgetRole::RadioButton, "Viewing");
    const WidgetNode* editing = shown.only(WidgetRole::RadioButton, "Editing");
    // Stops the test here, as both pointers are read straight after.
    ASSERT_TRUE(viewing && editing);
    EXPECT_EQ(viewing->selected, true);
    EXPECT_EQ(viewing->toggled, WidgetToggle::True);
    EXPECT_EQ(editing->selected, false);
    const WidgetNode* field = shown.only(WidgetRole::TextInput, "Type Password");
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->value) << "a password's characters stay hidden";
    // The click goes to the centre of the recorded node, so it also proves that the node's place
    // is where the button takes its input.
    testing::click_in_frames(testing::centre_of(*editing), draw);
    EXPECT_FALSE(for_viewing);
}

// The checks have an order, and the rows with two problems pin it down. An empty password beside
// "x" asks for a password rather than reporting the difference, and "café" against "cafe" at level
// 0 reports the mismatch before the characters. Levels 0 to 2 take printable ASCII only: space and
// tilde, the ends of that range, pass, while tab and 0x7f are refused. Level 3 takes the tab and
// the accented letter.
TEST(ProtectDialog, ValidationNamesTheFirstProblem) {
    // An empty optional is the result that lets Apply run.
    const std::optional<std::string_view> ok;
    const std::string_view ascii = "This compatibility level supports only plain ASCII passwords.";
    const struct {
        const char* password;
        const char* again;
        std::uint8_t level;
        std::optional<std::string_view> message;
    } cases[] = {
        {"", "", 3, "Type a password."},
        {"", "x", 0, "Type a password."},
        {"secret", "secrets", 3, "The passwords don't match."},
        {"caf\u00e9", "cafe", 0, "The passwords don't match."},
        {"caf\u00e9", "caf\u00e9", 3, ok},
        {"caf\u00e9", "caf\u00e9", 2, ascii},
        {"caf\u00e9", "caf\u00e9", 1, ascii},
        {"caf\u00e9", "caf\u00e9", 0, ascii},
        {"tab\there", "tab\there", 0, ascii},
        {"del\x7f", "del\x7f", 2, ascii},
        {" ~plain ASCII~ ", " ~plain ASCII~ ", 0, ok},
        {"tab\there", "tab\there", 3, ok},
    };
    for (const auto& c : cases) {
        ProtectDialogState state;
        state.password = c.password;
        state.password_again = c.again;
        state.compatibility = c.level;
        // The unary plus turns the 8-bit level into an int; without it the stream would write it
        // as a character.
        EXPECT_EQ(validate_new_password(state), c.message) << c.password << " at " << +c.level;
    }
}

// Printing, compatibility and changes get three different numbers, 1, 2 and 4, so two fields
// swapped on the way into the edit would show.
TEST(ProtectDialog, TheEditCarriesThePasswordByModeAndEveryChoice) {
    ProtectDialogState state;
    state.password = state.password_again = "pw";
    state.allow_copying = true;
    state.allow_screen_readers = false;
    state.encrypt_metadata = false;
    state.printing = 1;
    state.compatibility = 2;
    state.changes = 4;
    const auto protection = [](const engine::DocumentEdit& edit) {
        // std::get throws when the edit holds another kind, which fails the test as well.
        return std::get<engine::edits::ProtectWithPassword>(edit.kind).protection;
    };
    const engine::PasswordProtection viewing = protection(password_protection_command(state));
    EXPECT_EQ(viewing.open_password, "pw");
    EXPECT_FALSE(viewing.permissions_password);
    // Only the mode changes here: the same password has to move from the open password to the
    // permissions password and leave the first one empty.
    state.for_viewing = false;
    const engine::PasswordProtection editing = protection(password_protection_command(state));
    EXPECT_FALSE(editing.open_password);
    EXPECT_EQ(editing.permissions_password, "pw");
    // The permissions travel in both modes, though the dialog offers them for an Editing password
    // only.
    for (const auto& p : {viewing, editing}) {
        EXPECT_TRUE(p.allow_copy);
        EXPECT_FALSE(p.allow_screen_readers);
        EXPECT_FALSE(p.encrypt_metadata);
        EXPECT_EQ(p.printing, 1);
        EXPECT_EQ(p.compatibility, 2);
        EXPECT_EQ(p.changes, 4);
    }
}

// Picks each row of each list and reads the value it stores. Row and value are not the same thing:
// compatibility is listed from 3 down to 0, so its row 0 stores 3, while printing and changes
// store their row number.
TEST(ProtectDialog, EveryDropDownEntryCanBeChosen) {
    testing::WidgetFrame ui(false, ImVec2(700, 400));
    ProtectDialogState state;
    state.for_viewing = false;  // the permissions show too
    testing::ItemFinder finder(ui, [&] { protect_advanced_options(state); });
    const struct {
        const char* combo;
        // A pointer to member lets one loop check three different fields of the state.
        std::uint8_t ProtectDialogState::*value;
        std::vector<std::uint8_t> listed;  // the values, in the list's order
    } cases[] = {
        {"##protect-algo", &ProtectDialogState::compatibility, {3, 2, 1, 0}},
        {"##protect-print", &ProtectDialogState::printing, {0, 1, 2}},
        {"##protect-changes", &ProtectDialogState::changes, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        // The id is built from the window, the table's id and the combo's own, so renaming one of
        // them makes the lookup miss.
        const auto combo = finder.find(
            testing::item_id(ImGui::FindWindowByName("widgets"), {"protect-advanced"}, c.combo),
            {0, 0}, {700, 200});
        ASSERT_TRUE(combo) << c.combo;
        for (std::size_t row = 0; row < c.listed.size(); ++row) {
            const auto pick = finder.pick_from_list(*combo, row);
            ASSERT_TRUE(pick) << c.combo << " row " << row;
            // An entry added to a list without a row in this table stops the test here.
            ASSERT_EQ(pick->rows, c.listed.size()) << c.combo << ": each entry is an item";
            EXPECT_EQ(state.*c.value, c.listed[row]) << c.combo << " row " << row;
            EXPECT_TRUE(pick->closed) << c.combo << ": choosing closes the list";
        }
    }
}

// Reads the spacing from ImGui's own table record after a frame, so it checks what the table took
// over from the style.
TEST(ProtectDialog, TheAdvancedGridHasTwelvePointsBetweenColumnsAndEightBetweenRows) {
    testing::WidgetFrame ui(false, ImVec2(700, 400));
    ProtectDialogState state;
    ui.frame([&] { protect_advanced_options(state); });
    ImGuiWindow* window = ImGui::FindWindowByName("widgets");
    ASSERT_NE(window, nullptr);
    // ImGui knows a table by the hash of its name within the window, and the record exists only
    // once a frame has drawn it.
    const ImGuiTable* grid = ImGui::TableFindByID(window->GetID("protect-advanced"));
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(grid->CellSpacingX1 + grid->CellSpacingX2, 12.0f);
    // The padding applies above and below each cell, so two neighbouring rows are twice its value
    // apart: 4 and 4 make 8.
    EXPECT_FLOAT_EQ(grid->CellPaddingY * 2.0f, 8.0f);
}

// A running app with the Protect dialog requested, so that the first frame a test draws already
// shows it.
class ProtectFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        frames.start();
        app.requests.dialog = DialogKind{Dialog::Protect, 0};
    }
    AppFrames frames;
    // Refers into `frames`, which therefore has to be declared first.
    App& app = frames.app;
};

// Levels 0 and 1 can't leave the metadata readable, so a frame switches its encryption back on;
// level 2 keeps the user's choice. The test clears the flag at level 1 and finds it set, clears it
// at level 2 and finds it still clear, then drops to level 0 and finds it set again.
TEST_F(ProtectFrames, AnRc4LevelEncryptsTheMetadataAgainAfterTheFrame) {
    // A reference to the live state: what the test writes is what the next frame works on.
    ProtectDialogState& state = app.dialogs.tool_dialogs.protect;
    state.advanced_open = true;
    state.encrypt_metadata = false;
    state.compatibility = 1;
    frames.frame();
    EXPECT_TRUE(state.encrypt_metadata);
    state.encrypt_metadata = false;
    state.compatibility = 2;
    frames.frame();
    EXPECT_FALSE(state.encrypt_metadata) << "AES may leave the metadata readable";
    // With the options folded the level can no longer be seen, but the rule has to hold, as Apply
    // takes the flag from this same state.
    state.advanced_open = false;
    state.compatibility = 0;
    frames.frame();
    EXPECT_TRUE(state.encrypt_metadata) << "also with the options folded away";
    ASSERT_TRUE(app.requests.dialog) << "looking does not close it";
}

// Applies the dialog's state to a fresh document through the outcome step
// and saves a copy of it.
std::string protected_copy(const std::filesystem::path& folder, const ProtectDialogState& state) {
    // A new app for each call, so that no protection from an earlier case carries over.
    App app = default_app();
    open_paths(area_scope(app), testing::write_pdf(folder / "plain.pdf", 2));
    EXPECT_EQ(app.documents.tabs.size(), 1u);
    app.dialogs.tool_dialogs.protect = state;
    // Set after the state is copied in, since that assignment would overwrite it. It takes the
    // place of a click on Apply.
    app.dialogs.tool_dialogs.protect.apply_confirmed = true;
    app.requests.dialog = DialogKind{Dialog::Protect, 0};
    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
    // The outcome asks for the close because the edit is made on the way out of the dialog.
    outcome.close_requested = true;
    apply_dialog_outcome(app, outcome, false);
    // Shows that the edit was accepted before a file is written: protection takes effect only with
    // the save.
    EXPECT_EQ(app.notice.notice, "Password protection will be applied when you save");
    // Level and mode go into the name, as in copy-3v.pdf for level 3 and Viewing, so the cases
    // sharing one folder don't overwrite each other's copies.
    const std::string copy = (folder / ("copy-" + std::to_string(state.compatibility) +
                                        (state.for_viewing ? "v" : "e") + ".pdf"))
                                 .string();
    EXPECT_TRUE(
        save_tab(app.files.saves, area_scope(app), app.documents.tabs[0].document_id, copy, true))
        << *app.notice.notice;
    return copy;
}

// Has the qpdf command read the saved copies, so the result does not rest on the app's own reader.
// Levels 0, 1, 2 and 3 must give revisions 2, 3, 4 and 6. The permission number -4 is 0xFFFFFFFC
// in 32-bit two's complement, all bits but the lowest two.
TEST(ProtectedCopies, EveryLevelWritesItsRevisionAndPermissions) {
    TestFolder folder;
    // The line break is part of the text searched for, so a longer number that starts with the
    // same digit doesn't match.
    const struct {
        std::uint8_t level;
        const char* revision;
    } levels[] = {{0, "R = 2\n"}, {1, "R = 3\n"}, {2, "R = 4\n"}, {3, "R = 6\n"}};
    for (const auto& level : levels) {
        SCOPED_TRACE(+level.level);
        ProtectDialogState state;
        state.password = state.password_again = "open sesame";
        state.compatibility = level.level;
        const std::string copy = protected_copy(folder.path(), state);
        const std::string shown =
            testing::command_output("qpdf --show-encryption --password='open sesame' " + copy);
        EXPECT_NE(shown.find(level.revision), std::string::npos) << shown;
        // Everything allowed: every permission bit set but the two lowest,
        // which must be clear.
        EXPECT_NE(shown.find("P = -4\n"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("not allowed"), std::string::npos) << shown;
        EXPECT_NE(shown.find("exit 0"), std::string::npos) << shown;
        // The same file without the password: the check must not succeed, or the open password
        // would protect nothing.
        const std::string without = testing::command_output("qpdf --check " + copy);
        EXPECT_EQ(without.find("exit 0"), std::string::npos) << "opens only with the password";
    }
}

// Covers three mixes of level, printing, changes and copying. Printing 2 allows high resolution, 1
// low resolution only and 0 neither; changes 0 forbids edits, 1 allows document assembly but no
// annotations, and 3 allows annotations and forms.
TEST(ProtectedCopies, AnEditingPasswordKeepsTheChosenPermissions) {
    TestFolder folder;
    const struct {
        std::uint8_t level, printing, changes;
        bool copying;
        // Pieces of qpdf's report that must all appear; the refusals are listed too, so a
        // permission granted by mistake fails the test.
        std::vector<const char*> lines;
    } cases[] = {
        {3,
         2,
         0,
         false,
         {"R = 6\n", "print high resolution: allowed", "extract for any purpose: not allowed",
          "modify annotations: not allowed", "modify document assembly: not allowed"}},
        {1,
         1,
         3,
         true,
         {"R = 3\n", "print low resolution: allowed", "print high resolution: not allowed",
          "extract for any purpose: allowed", "modify annotations: allowed",
          "modify forms: allowed"}},
        {2,
         0,
         1,
         false,
         {"R = 4\n", "print low resolution: not allowed", "modify document assembly: allowed",
          "modify annotations: not allowed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(+c.level);
        ProtectDialogState state;
        state.password = state.password_again = "owner only";
        // Makes the password the permissions password, which is why the copy has to open without
        // one.
        state.for_viewing = false;
        state.compatibility = c.level;
        state.printing = c.printing;
        state.changes = c.changes;
        state.allow_copying = c.copying;
        const std::string copy = protected_copy(folder.path(), state);
        EXPECT_NE(testing::command_output("qpdf --check " + copy).find("exit 0"), std::string::npos)
            << "opens without a password";
        // No password is passed here either: the restrictions have to be readable by someone who
        // can merely open the file.
        const std::string shown = testing::command_output("qpdf --show-encryption " + copy);
        for (const char* line : c.lines)
            EXPECT_NE(shown.find(line), std::string::npos) << line << shown;
    }
}

}  // namespace
}  // namespace ts::ui
