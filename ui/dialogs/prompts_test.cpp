// The prompt pass over real frames: which prompts show, in which order,
// which one Escape and a backdrop click reach, and what each answer does.
#include <gtest/gtest.h>

#include "ui/canvas/documents.hpp"
#include "ui/dialogs/link_prompts.hpp"
#include "ui/dialogs/prompt_pass.hpp"
#include "ui/dialogs/save_prompt.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using testing::click_at;
using testing::display_index;
using testing::modal_window;

// A click here hits no card, so it counts as one on the dimmed backdrop. The x of 6 and y of 300
// depend on the cards staying centred and the tab strip staying near the top; a layout change
// there breaks the cancel tests below.
const ImVec2 kBackdrop(6, 300);  // left of every card, below the tab strip

// Each test puts a request straight into the app's state, runs a frame so that the prompt pass
// draws it, sends a key or a click, and runs another frame before it looks at the state again.
// Input sent without a following frame has no effect yet.
class Prompts : public ::testing::Test {
  protected:
    void SetUp() override { frames.start(); }

    // Frames until the condition holds (the open worker answers meanwhile).
    void frames_until(const std::function<bool()>& done) {
        // At most 3000 rounds of a frame and a 2 ms sleep, so a worker gets at least six seconds
        // to answer. The condition is evaluated again after the loop, and a timeout prints the
        // app's notice, which often tells why an open failed. The assertion leaves this helper but
        // not the calling test.
        for (int i = 0; i < 3000 && !done(); ++i) {
            frames.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done()) << app.notice.notice.value_or("no notice");
    }

    // An open encrypted document's password prompt, as a wrong first try
    // leaves it.
    void protected_file_waits() {
        // "secret" is the password that opens the file and "owner" the owner password, so an open
        // without a password cannot succeed.
        const std::string path =
            testing::write_protected_pdf(folder.path() / "locked.pdf", "secret", "owner");
        // The open only starts here. The request appears some frames later, when the worker has
        // found the file locked, hence the wait.
        open_paths(area_scope(app), path);
        frames_until([&] { return app.requests.password_request.has_value(); });
    }

    // Index 0 is Open and 1 is Cancel. The row repeats the prompt's own labels, order and
    // emphasis, and the button's place is worked out from it, so a change to the prompt's buttons
    // has to be made here as well.
    ImVec2 password_button(std::size_t index) {
        const std::string open(tr("Open")), cancel(tr("Cancel"));
        const RowButton row[] = {{open, true}, {cancel, false}};
        return testing::row_button_centre(frames, "password", row, index);
    }

    // Declared first and so destroyed last, after the app that may still be using the files in it.
    // `app` refers into `frames` and has to come after it.
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;
};

// Two requests are pending at once: one for a file that has no tab yet, one for a document that is
// already open. The tab count of 1 at the end is therefore restricted.pdf alone.
TEST_F(Prompts, BothPasswordPromptsShowOpenPasswordFirstAndEscapeTakesOnlyTheTopOne) {
    protected_file_waits();
    frames.add_document("restricted.pdf");
    app.requests.permissions_request = PermissionsRequest{
        "restricted.pdf", "", std::nullopt, app.documents.tabs.back().document_id, std::nullopt};
    frames.frame();
    ASSERT_NE(modal_window(frames, "password"), nullptr);
    ASSERT_NE(modal_window(frames, "unlock"), nullptr);
    // A higher display index is nearer to the front, and the front prompt is the one Escape should
    // reach.
    EXPECT_LT(display_index(frames, "password"), display_index(frames, "unlock"))
        << "the permissions prompt is drawn last, in front";

    frames.shell.press_key(ImGuiKey_Escape);
    frames.frame();
    EXPECT_FALSE(app.requests.permissions_request) << "Escape cancels the top-most prompt";
    EXPECT_TRUE(app.requests.password_request) << "and only that one";
    frames.frame();  // the key goes up
    frames.shell.press_key(ImGuiKey_Escape);
    frames.frame();
    EXPECT_FALSE(app.requests.password_request) << "the next Escape reaches the one left";
    EXPECT_TRUE(app.documents.tabs.size() == 1) << "a cancelled open adds no tab";
}

// The password is typed in two parts with frames between them, so a field rebuilt from scratch
// each frame would lose the first part.
TEST_F(Prompts, TypedTextStaysAWrongPasswordComesBackEmptyWithTheErrorAndTheRightOneOpens) {
    protected_file_waits();
    frames.frame();
    testing::type_text(frames, "wro");
    testing::type_text(frames, "ng");
    frames.frame();
    EXPECT_EQ(app.requests.password_request->password, "wrong") << "kept from frame to frame";

    // Return confirms here and a click on Open does further down, so both ways of answering are
    // covered. The wait tests the request before its message, because the request may be absent
    // while the worker tries the password.
    frames.shell.press_key(ImGuiKey_Enter);
    frames_until(
        [&] { return app.requests.password_request && app.requests.password_request->message; });
    EXPECT_EQ(app.requests.password_request->password, "") << "the field is empty again";
    EXPECT_EQ(app.requests.password_request->message, "Incorrect password. Try again.");
    frames.frame();  // the prompt is back and its field takes the keyboard
    // The message is read halfway through the word, after "sec", to show that a keystroke does not
    // clear it.
    testing::type_text(frames, "sec");
    EXPECT_EQ(app.requests.password_request->message, "Incorrect password. Try again.")
        << "typing leaves the error until the next answer";
    testing::type_text(frames, "ret");
    EXPECT_EQ(app.requests.password_request->password, "secret");
    click_at(frames, password_button(0));
    // Both halves matter: the request alone is also absent while an attempt is running, and the
    // tab shows that the attempt succeeded.
    frames_until([&] { return !app.requests.password_request && app.documents.tabs.size() == 1; });
    EXPECT_EQ(testing::active_file_name(app), "locked.pdf");
}

// An empty field is a real attempt, since a file may have an empty password. This one does not, so
// the answer is the same error as for a wrong word.
TEST_F(Prompts, EnterConfirmsAnEmptyFieldAndTheBackdropCancels) {
    protected_file_waits();
    frames.frame();
    frames.shell.press_key(ImGuiKey_Enter);
    frames_until(
        [&] { return app.requests.password_request && app.requests.password_request->message; });
    EXPECT_EQ(app.requests.password_request->message, "Incorrect password. Try again.")
        << "the empty password was tried";

    // The prompt that came back needs a frame on screen before a click can land on its backdrop.
    frames.frame();
    frames.shell.click(kBackdrop);
    frames.frame();
    EXPECT_FALSE(app.requests.password_request) << "a click on the dimmed backdrop is Cancel";
    EXPECT_TRUE(app.documents.tabs.empty());
}

// Up to 80 characters a name stays whole. A longer one keeps its first 59 and last 20 around an
// ellipsis, 80 in all: of 81 characters, those at index 59 and 60 are dropped and substr(61)
// supplies the last 20.
TEST(SavePrompt, LongNamesAreCutByCharacters) {
    const std::string a80(80, 'a');
    EXPECT_EQ(shortened_name(a80), a80);
    std::string a81;
    // The letters run through the alphabet, so a cut that is off by one gives a different string;
    // a row of equal letters would hide it.
    for (int i = 0; i < 81; ++i) a81 += static_cast<char>('A' + i % 26);
    EXPECT_EQ(shortened_name(a81), a81.substr(0, 59) + "…" + a81.substr(61));
    // Two-byte letters: counted as characters, never cut inside one.
    std::string wide;
    // 81 letters of two bytes are 162 bytes. Cutting at byte 59 would split the thirtieth letter
    // and leave invalid UTF-8.
    for (int i = 0; i < 81; ++i) wide += "é";
    std::string expected;
    for (int i = 0; i < 59; ++i) expected += "é";
    expected += "…";
    for (int i = 0; i < 20; ++i) expected += "é";
    EXPECT_EQ(shortened_name(wide), expected);
    // 80 letters are 160 bytes and still come back unchanged, so the limit counts characters and
    // not bytes.
    std::string wide80;
    for (int i = 0; i < 80; ++i) wide80 += "é";
    EXPECT_EQ(shortened_name(wide80), wide80);
}

TEST(ExternalLinkRequest, EmailWordingOnlyForMailtoAndItsColon) {
    const std::pair<std::string_view, bool> cases[] = {
        {"MAILTO:someone@example.org", true}, {"MaIlTo:x", true}, {"mailto:", true},
        {"mailtox@example.org", false},       {"mailt", false},   {"https://example.org", false},
    };
    for (const auto& [address, email] : cases)
        EXPECT_EQ(is_email_address(address), email) << address;
}

// Three outcomes: no warning when just the path uses other letters, a "mixes" warning when one
// host name combines alphabets, and an "another alphabet" warning when the host is written wholly
// in a different one.
TEST(ExternalLinkRequest, LettersOfOtherAlphabetsAreWarnedAbout) {
    EXPECT_TRUE(address_script_warning("https://example.org/ру").empty()) << "only the host counts";
    EXPECT_NE(address_script_warning("https://exаmple.org").find("mixes"), std::string_view::npos)
        << "a Cyrillic a among Latin letters";
    EXPECT_NE(address_script_warning("https://пример.рф").find("another alphabet"),
              std::string_view::npos);
}

// One click on the backdrop has to decline each of the three prompts. The cases share one app and
// run in turn, so a request or notice left behind by one would show up in the next.
TEST_F(Prompts, BackdropAnswersEachPromptNegatively) {
    frames.add_document("a.pdf");
    app.documents.active_tab = 0;
    const DocumentId id = app.documents.tabs[0].document_id;
    struct Case {
        const char* window;
        std::function<void()> raise;
        std::function<bool()> pending;
    };
    const Case cases[] = {
        {"link_prompt",
         [&] { app.requests.pending_external_link = ExternalLinkRequest{"https://example.org"}; },
         [&] { return app.requests.pending_external_link.has_value(); }},
        {"remote_link_prompt",
         [&] {
             // The path need not exist: a declined request must not try to open it, and an attempt
             // would show as a notice or a second tab.
             app.requests.pending_linked_pdf = LinkedPdfRequest{"/tmp/b.pdf", {}, id};
         },
         [&] { return app.requests.pending_linked_pdf.has_value(); }},
        {"full_screen_prompt", [&] { app.documents.full_screen_request = id; },
         [&] { return app.documents.full_screen_request.has_value(); }},
    };
    for (const Case& c : cases) {
        c.raise();
        frames.frame();
        ASSERT_NE(modal_window(frames, c.window), nullptr) << c.window;
        frames.shell.click(kBackdrop);
        frames.frame();
        EXPECT_FALSE(c.pending()) << c.window << ": declined and forgotten";
        EXPECT_FALSE(app.chrome.full_screen) << c.window;
        EXPECT_FALSE(app.notice.notice) << c.window << ": nothing was opened";
        EXPECT_EQ(app.documents.tabs.size(), 1u) << c.window;
    }
}

TEST_F(Prompts, AcceptedLinkOpensNothingAndFullScreenNeedsItsDocument) {
    frames.add_document("a.pdf");
    frames.add_document("b.pdf");
    app.documents.active_tab = 1;
    app.requests.pending_external_link =
        ExternalLinkRequest{"https://example.org", LinkSource::Button};
    // Two frames, so that the card has its final layout before the centre of a button is computed
    // from it.
    frames.frame();
    frames.frame();
    const std::string cancel(tr("Cancel")), open(tr("Open link"));
    // Here Cancel comes first and has the emphasis, the reverse of the password row, so index 1 is
    // the accepting button.
    const RowButton link_row[] = {{cancel, true}, {open, false}};
    click_at(frames, testing::row_button_centre(frames, "link_prompt", link_row, 1));
    EXPECT_FALSE(app.requests.pending_external_link);
    EXPECT_EQ(app.notice.notice, "External links are disabled in Tessolan Local");

    // The requesting tab closes while the prompt shows: accepting changes nothing.
    app.documents.full_screen_request = app.documents.tabs[0].document_id;
    frames.frame();
    frames.frame();
    ASSERT_NE(modal_window(frames, "full_screen_prompt"), nullptr);
    const std::string not_now(tr("Not now")), full(tr("Full Screen"));
    const RowButton full_row[] = {{not_now, true}, {full, false}};
    // The position is taken while the prompt still shows, because it may no longer be drawn once
    // its document has closed.
    const ImVec2 accept = testing::row_button_centre(frames, "full_screen_prompt", full_row, 1);
    // This closes the engine's session directly and does not touch the tab list. The use of
    // tabs[1] below counts on both entries still being there.
    engine::close_session(app.documents.engine, app.documents.tabs[0].document_id);
    frames.shell.click(accept);
    frames.frame();
    EXPECT_FALSE(app.documents.full_screen_request) << "dropped unseen";
    EXPECT_FALSE(app.chrome.full_screen);

    app.documents.full_screen_request = app.documents.tabs[1].document_id;
    frames.frame();
    frames.frame();
    click_at(frames, testing::row_button_centre(frames, "full_screen_prompt", full_row, 1));
    EXPECT_FALSE(app.documents.full_screen_request);
    EXPECT_TRUE(app.chrome.full_screen) << "accepted for an open document";
}

// A pending close is settled by the prompt pass itself when there is nothing to save. An unknown
// tab id just drops the request and leaves the open tab alone; a window close with no unsaved
// document goes through and sets quit_confirmed.
TEST_F(Prompts, ACloseWithNothingLeftToAskAboutGoesOnUnasked) {
    frames.add_document("gone.pdf");
    app.requests.pending_close = PendingClose{PendingClose::Target::Tab, 999};  // no tab shows it
    frames.frame();
    EXPECT_FALSE(app.requests.pending_close);
    EXPECT_EQ(modal_window(frames, "save_prompt"), nullptr);
    EXPECT_EQ(app.documents.tabs.size(), 1u);

    app.requests.pending_close = PendingClose{PendingClose::Target::Window, 0};  // nothing unsaved
    frames.frame();
    EXPECT_FALSE(app.requests.pending_close);
    EXPECT_TRUE(app.documents.quit_confirmed) << "the window closes";
}

}  // namespace
}  // namespace ts::ui
