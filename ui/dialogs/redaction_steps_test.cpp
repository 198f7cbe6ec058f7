// The redaction dialogs' steps over real files: Find text and redact marks
// words, word lists and phone numbers on upright, turned and cropped pages,
// each run one undo step; Mark Page Range covers whole media boxes. Once
// applied and saved, poppler's pdftotext finds none of the marked text and
// all of the rest, and qpdf finds the file sound.
#include "ui/dialogs/redaction_steps.hpp"

#include <gtest/gtest.h>

#include "cos/testing/qpdf_tool.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "engine/session_queries.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/undo_redo.hpp"

namespace ts::ui {
namespace {

// Each call opens its own text object, and BT resets the text matrix, so x and y count from the
// page origin and not from the line before. The text goes into the PDF string unescaped, so it
// must hold no parentheses or backslashes. The trailing space lets calls be joined into one
// content stream.
std::string line_at(int x, int y, const std::string& text) {
    return "BT /F1 12 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + text +
           ") Tj ET ";
}

// Three pages of 300 by 200: an upright one, one turned 90°, and one
// whose crop box leaves a strip of text outside it.
std::string three_page_file() {
    // The counts in the tests rest on this text: "Smith" in either case stands once on each page,
    // the only phone number is on the first, and "Jones" and "wrote" share a line with "Agent".
    std::vector<render::fixtures::TestPage> pages(3);
    for (auto& page : pages) page.resources = engine::testing::kHelvetica;
    pages[0].entries = "/MediaBox [0 0 300 200]";
    pages[0].content = line_at(20, 150, "Call John Smith on 555-123-4567") +
                       line_at(20, 100, "Agent Jones wrote") + line_at(20, 60, "Keep this line");
    pages[1].entries = "/MediaBox [0 0 300 200] /Rotate 90";
    pages[1].content = line_at(20, 150, "Smith again") + line_at(20, 60, "Other words stay");
    // The crop box spans 50 to 250 across and 50 to 150 up. "Inside smith" at (60, 120) starts
    // within it, while "Margin note" at (5, 10) lies outside it but still on the media box.
    pages[2].entries = "/MediaBox [0 0 300 200] /CropBox [50 50 250 150]";
    pages[2].content = line_at(60, 120, "Inside smith") + line_at(5, 10, "Margin note");
    const std::vector<std::uint8_t> made = render::fixtures::make_pdf(pages);
    cos::testing::QpdfTool qpdf;
    const auto rewritten = qpdf.transform(std::string(made.begin(), made.end()), "");
    EXPECT_TRUE(rewritten) << "qpdf rewrites the fixture";
    // A failed rewrite is reported by the check above, and the test then goes on with the bytes as
    // built.
    return rewritten.value_or(std::string(made.begin(), made.end()));
}

// The temporary file lives until the command has returned. Only the output is passed on, not the
// exit code, so a test that expects words to be gone should also look for words that must remain.
std::string pdftotext(const cos::Bytes& file) {
    cos::testing::TempFile temp(file);
    return cos::testing::run_command("pdftotext -q " + temp.path().string() + " -").output;
}

// Each test gets a fresh App with one document in one active tab and drives the dialog steps by
// setting the dialog state directly, without drawing a window.
class RedactionSteps : public ::testing::Test {
  protected:
    void open(const std::string& bytes) {
        id = engine::testing::open_in(app.documents.engine, engine::testing::shared(bytes));
        const engine::Session* session = engine::find_session(app.documents.engine, id);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(session, nullptr);
        // The tab is put together by hand and made the active one, because the dialog steps work
        // on the active document.
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*session), app.documents.default_view));
        app.documents.active_tab = 0;
    }
    // Looks the session up anew on each call and dereferences it unchecked, so it may be used only
    // after open() has succeeded.
    const engine::Session& session() { return *session_of(app.documents, id); }
    std::size_t steps() { return session().undo.size(); }
    // Needs at least one undo step, since back() on an empty history is undefined. The tests check
    // steps() first.
    std::string last_step() { return session().undo.back().label.text; }
    // Applies the marks, saves, and reads the saved file back.
    cos::Bytes applied_and_saved() {
        // Marks alone remove nothing. The text goes when this edit runs, so it has to come before
        // the save.
        EXPECT_TRUE(apply_edit(edit_scope(app), engine::edits::ApplyRedactions{}));
        const auto saved = engine::save_rewritten(app.documents.engine, id);
        EXPECT_TRUE(saved.has_value());
        // Both the result and the pointer inside it are tested. A failed save gives empty bytes,
        // in which no expected text can be found.
        return saved && *saved ? cos::Bytes(**saved) : cos::Bytes{};
    }

    App app = default_app();
    engine::DocumentId id = 0;
};

// Find, then Mark: the search lists its matches and marks nothing until the
// chosen ones are marked.
void find_and_mark(App& app) {
    // In a headless run this call waits for the search, so the matches are already listed when the
    // second call marks them. The flag is set in between because it turns the same function from
    // Find into Mark.
    redaction_search_dialog_ui(app.redaction, area_scope(app));
    app.redaction.dialogs.mark_requested = true;
    redaction_search_dialog_ui(app.redaction, area_scope(app));
}

TEST_F(RedactionSteps, FoundMatchesAreListedAndOnlyTheChosenOnesMarked) {
    open(three_page_file());
    RedactDialogs& state = app.redaction.dialogs;
    state.redact_search_mode = RedactionSearchMode::SingleWord;
    state.redact_search_query = "Smith";
    redaction_search_dialog_ui(app.redaction, area_scope(app));
    ASSERT_TRUE(state.hits);
    EXPECT_FALSE(state.redact_search_result);
    EXPECT_EQ(steps(), 0u) << "nothing is marked before the list is checked";
    // One match a page: "John Smith", "Smith again" and "Inside smith". The lower-case one shows
    // that case is folded, while the listed text keeps the page's own spelling.
    ASSERT_EQ(state.hits->marks.size(), 3u);
    std::vector<std::uint64_t> pages;
    for (const FoundMark& mark : state.hits->marks) {
        pages.push_back(mark.page);
        EXPECT_TRUE(mark.text == "Smith" || mark.text == "smith") << mark.text;
    }
    EXPECT_EQ(pages, (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(chosen_hit_count(*state.hits), 3u);
    EXPECT_FALSE(state.marked_any);

    // The chosen flags run parallel to the marks. Index 1 is the match on the turned page, as the
    // page order above shows, so two of the three stay chosen.
    state.hits->chosen[1] = 0;
    state.mark_requested = true;
    redaction_search_dialog_ui(app.redaction, area_scope(app));
    // Marking uses up the list and leaves a result in its place, the reverse of the state after
    // Find.
    EXPECT_FALSE(state.hits);
    ASSERT_TRUE(state.redact_search_result);
    EXPECT_EQ(state.redact_search_result->marks, 2u);
    EXPECT_TRUE(state.marked_any) << "the dialog's Cancel now reads Close";
    // The two marks are on different pages and still make a single undo step.
    ASSERT_EQ(steps(), 1u);
    EXPECT_EQ(engine::count_redaction_marks(session()), 2u);
    const std::string text = pdftotext(applied_and_saved());
    EXPECT_NE(text.find("Smith again"), std::string::npos) << "the unticked match stays:\n" << text;
    // The first name is part of the search because the unticked "Smith again" keeps a plain
    // "Smith" in the file.
    EXPECT_EQ(text.find("John Smith"), std::string::npos) << text;
}

TEST_F(RedactionSteps, FoundWordsListsAndPhoneNumbersLeaveTheSavedText) {
    open(three_page_file());
    RedactDialogs& state = app.redaction.dialogs;

    state.redact_search_mode = RedactionSearchMode::SingleWord;
    state.redact_search_query = "Smith";
    find_and_mark(app);
    ASSERT_TRUE(state.redact_search_result);
    EXPECT_EQ(state.redact_search_result->marks, 3u) << "one a page, case folded";
    EXPECT_EQ(state.redact_search_result->unsearched_pages, 0u);
    ASSERT_EQ(steps(), 1u);
    EXPECT_EQ(last_step(), "Mark for redaction");

    state.redact_search_mode = RedactionSearchMode::WordList;
    // Lines are trimmed, blank ones are dropped and a repeated word counts once. These four lines
    // come down to "Jones" and "wrote", each found once, which gives 2 marks.
    state.redact_search_words = "Jones\n  Jones \n\nwrote";
    find_and_mark(app);
    EXPECT_EQ(state.redact_search_result->marks, 2u);
    EXPECT_EQ(steps(), 2u);

    state.redact_search_mode = RedactionSearchMode::Pattern;
    state.redact_search_pattern = RedactionPattern::PhoneNumbers;
    find_and_mark(app);
    EXPECT_EQ(state.redact_search_result->marks, 1u);
    EXPECT_EQ(steps(), 3u) << "each run is one undo step";
    // Marks of earlier runs stay when a new run adds its own: 3 + 2 + 1 = 6.
    EXPECT_EQ(engine::count_redaction_marks(session()), 6u);

    state.redact_search_mode = RedactionSearchMode::SingleWord;
    state.redact_search_query = "   ";
    find_and_mark(app);
    EXPECT_EQ(state.redact_search_result->marks, 0u) << "a blank query looks for nothing";
    // A run without matches leaves no empty step in the history.
    EXPECT_EQ(steps(), 3u);

    // Read before the marks are applied, to prove that pdftotext does find "Smith" in this
    // document. Its absence later is then due to the redaction and not to the tool.
    const cos::SharedBytes& original = session().render_source;
    const std::string before = pdftotext(cos::Bytes(original->begin(), original->end()));
    ASSERT_NE(before.find("Smith"), std::string::npos) << before;
    const cos::Bytes saved = applied_and_saved();
    const std::string text = pdftotext(saved);
    // Both spellings of the name are listed because find() minds case, and two pieces of the phone
    // number are listed so that a partly removed number is noticed too.
    for (const char* gone : {"Smith", "smith", "555", "4567", "Jones", "wrote"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone << " in:\n" << text;
    // "Agent" stood in the same string as "Jones wrote", so finding it shows that only the matched
    // words were cut from the line. "Margin note" shows that pdftotext also reports text outside
    // the crop box.
    for (const char* kept : {"Keep this line", "Other words stay", "Margin note", "Agent"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " missing from:\n" << text;
    const auto check = cos::testing::qpdf_check(saved);
    // qpdf exits with 0 only when it has neither errors nor warnings.
    EXPECT_EQ(check.exit_code, 0) << check.output;
}

TEST_F(RedactionSteps, AWholePageMarkTakesTheTextOutsideTheCropBoxToo) {
    open(three_page_file());
    // The page index counts from 0, so 2 is the third page, the one with the crop box.
    app.documents.tabs[0].view.current_page = 2;
    app.redaction.dialogs.redact_pages_current_only = true;
    mark_pages_dialog_ui(app.redaction, area_scope(app));
    ASSERT_EQ(steps(), 1u) << "one page, one plain mark";
    EXPECT_EQ(engine::count_redaction_marks(session()), 1u);
    const std::string text = pdftotext(applied_and_saved());
    // This text starts at (5, 10), outside the crop box, so a mark over the crop box alone would
    // have left it in the file.
    EXPECT_EQ(text.find("Margin note"), std::string::npos) << text;
    EXPECT_EQ(text.find("Inside"), std::string::npos) << text;
    EXPECT_NE(text.find("Keep this line"), std::string::npos) << text;
}

TEST_F(RedactionSteps, ARangeMarksThePagesThatExistInOneStep) {
    const auto five = engine::testing::text_pages(5);
    open(std::string(five.begin(), five.end()));
    RedactDialogs& state = app.redaction.dialogs;
    state.redact_pages_current_only = false;
    // Pages 7 to 9 of a five-page document: none of them exists, so no step may be made.
    state.redact_pages_from = 7;
    state.redact_pages_to = 9;
    mark_pages_dialog_ui(app.redaction, area_scope(app));
    EXPECT_EQ(steps(), 0u) << "a range past the end marks nothing";

    // The end is still 9, so the range is cut to pages 2 to 5, which gives the 4 marks below.
    // These numbers count from 1, unlike the view's current page.
    state.redact_pages_from = 2;
    mark_pages_dialog_ui(app.redaction, area_scope(app));
    ASSERT_EQ(steps(), 1u);
    EXPECT_EQ(last_step(), "Mark pages for redaction");
    EXPECT_EQ(engine::count_redaction_marks(session()), 4u);
    const std::string text = pdftotext(applied_and_saved());
    EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
    // Samples the first, an inner and the last page of the marked range, while "Page 1" above
    // shows that the page before it was spared.
    for (const char* gone : {"Page 2", "Page 3", "Page 5"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone;
}

}  // namespace
}  // namespace ts::ui
