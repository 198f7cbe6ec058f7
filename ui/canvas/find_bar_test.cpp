// The find bar and the search of a whole document through the App's frames,
// over a real PDF whose page texts come from the session's render pool.
#include "ui/canvas/find_bar.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ui/canvas/find.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/testing/text_pdf.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Fixture that drives the whole app frame by frame. The folder is declared before the frames and
// so destroyed after them: the PDF on disk outlives the app that reads it.
struct FindFrames : ::testing::Test {
    TestFolder folder;
    AppFrames frames;

    // Writes a generated PDF of the given length, opens it by its path and hands back its tab. The
    // reference points into the app's list of tabs, and the size check allows one document per
    // test.
    DocumentTab& open(std::size_t pages) {
        const auto bytes = testing::text_pdf_bytes(pages);
        open_paths(area_scope(frames.app),
                   testing::write_file(folder.path() / "book.pdf",
                                       std::string(bytes.begin(), bytes.end())));
        EXPECT_EQ(frames.app.documents.tabs.size(), 1u);
        frames.start();
        return frames.app.documents.tabs.at(0);
    }
    // Frames until the running search has searched every page (at most 120 s).
    bool search_to_the_end(const DocumentTab& tab) {
        // The deadline turns a search that never ends into a failed assertion instead of a hanging
        // test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // Frames ask for page texts and search those that have arrived; the short sleep between
        // them gives the render pool time to deliver more.
        while (search_incomplete(tab.view)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // One entry per match, not per page, so a page with two matches appears twice. The find state
    // must exist.
    std::vector<std::uint64_t> match_pages(const DocumentTab& tab) {
        std::vector<std::uint64_t> pages;
        for (const FindMatch& m : tab.view.find->matches) pages.push_back(m.page);
        return pages;
    }
};

TEST_F(FindFrames, EveryMatchOfTheDocumentArrivesInPageOrder) {
    DocumentTab& tab = open(200);
    // The search takes its start page from the current page, so the view has to be on page 100
    // before Enter.
    go_to_page(tab.view, 100);
    frames.frame();
    ASSERT_EQ(tab.view.current_page, 100u);
    open_find_bar(tab.view);
    tab.view.find->input = "needle";
    find_bar_enter(tab.view, tab.caches.page_texts);
    ASSERT_TRUE(search_to_the_end(tab)) << tab.view.find->searched.size() << " pages searched";

    EXPECT_EQ(tab.view.find->searched.size(), 200u);
    std::vector<std::uint64_t> expected;
    for (std::uint64_t page = 0; page < 200; ++page)
        if (testing::has_needle(page)) expected.push_back(page);
    EXPECT_EQ(match_pages(tab), expected);
    // Page 100 has no needle itself, so the view has to move on by one page, although the list of
    // matches begins with earlier pages.
    ASSERT_TRUE(tab.view.find->current_match);
    EXPECT_EQ(tab.view.find->matches[*tab.view.find->current_match].page, 101u)
        << "the first match at or after page 100";
    EXPECT_EQ(tab.view.current_page, 101u);
    // A page whose text failed counts as searched too, so 200 searched pages alone would not show
    // that every text was extracted.
    EXPECT_TRUE(tab.caches.text_errors.empty());
}

TEST_F(FindFrames, EnterWhileTheSearchRunsKeepsItAndShowsItsFirstMatch) {
    DocumentTab& tab = open(200);
    go_to_page(tab.view, 100);
    frames.frame();
    open_find_bar(tab.view);
    tab.view.find->input = "needle";
    find_bar_enter(tab.view, tab.caches.page_texts);
    ASSERT_TRUE(tab.view.find->searching);
    // Pressed again and again before the first match arrived: the search
    // goes on from where it was, it does not start over.
    frames.frame();
    // Whatever number of pages the first frame managed is the baseline. No frame runs between the
    // presses below, so only Enter itself could change it.
    const std::size_t searched = tab.view.find->searched.size();
    for (int i = 0; i < 3; ++i) find_bar_enter(tab.view, tab.caches.page_texts);
    EXPECT_EQ(tab.view.find->searched.size(), searched);
    EXPECT_EQ(tab.view.find->start_page, 100u);
    ASSERT_TRUE(search_to_the_end(tab));
    ASSERT_TRUE(tab.view.find->current_match);
    EXPECT_EQ(tab.view.current_page, 101u) << "the first match at or after page 100 shows";
}

// Works on a hand-made state without an app. The empty page texts passed to Enter keep it from
// searching further pages, so the choice rests on the two matches given here.
TEST(FindBarEnter, EnterWhileTheSearchRunsShowsTheFirstMatchFoundSoFar) {
    ViewState view;
    view.page_count = 200;
    view.page_heights.assign(200, 800.0f);
    FindState find;
    // The field has to equal the last query; if they differed, Enter would start a new search and
    // discard these matches.
    find.input = find.query = "needle";
    find.searching = true;
    find.start_page = 100;
    // Pages 5 and 150 searched, 100 to 149 not yet.
    find.searched = {5, 150};
    find.matches = {{5, 0, 1}, {150, 0, 1}};
    view.find = find;
    find_bar_enter(view, {});
    ASSERT_TRUE(view.find->current_match);
    // Index 1 is page 150, as page 5 lies before start page 100. Without Enter the search would
    // hold back until pages 100 to 149 were searched; Enter takes the best match known now.
    EXPECT_EQ(*view.find->current_match, 1u) << "the one at or after the start page";
    EXPECT_EQ(view.current_page, 150u);
    EXPECT_TRUE(view.find->searching) << "the search goes on";

    // With no match current, Enter has to choose again instead of stepping to the next one.
    view.find->current_match.reset();
    view.find->matches = {{5, 0, 1}};
    find_bar_enter(view, {});
    EXPECT_EQ(view.find->current_match, 0u) << "none after it: the first of all";
    EXPECT_EQ(view.current_page, 5u);
}

TEST_F(FindFrames, CtrlFTypingAndEnterSearchAndStepThroughTheMatches) {
    DocumentTab& tab = open(12);
    // As the window shell reports it: the key to the toolkit, the combination
    // to the shortcuts.
    frames.shell.press_key(static_cast<ImGuiKey>('F'));
    frames.shell.press_shortcut(GLFW_KEY_F, GLFW_MOD_CONTROL);
    frames.frame();
    ASSERT_TRUE(tab.view.find) << "Ctrl+F opens the bar";
    // One more frame lets the field take the requested focus; characters sent before that would
    // not reach it.
    frames.frame();

    // Typed in capitals, so the matches found below also show that case is ignored while the
    // option is off.
    ImGui::GetIO().AddInputCharactersUTF8("NEEDLE");
    frames.frame();
    EXPECT_EQ(tab.view.find->input, "NEEDLE") << "the field has the keyboard focus";
    frames.shell.press_key(ImGuiKey_Enter);
    frames.frame();
    EXPECT_EQ(tab.view.find->query, "NEEDLE");
    ASSERT_TRUE(search_to_the_end(tab));
    EXPECT_EQ(match_pages(tab), (std::vector<std::uint64_t>{3, 10})) << "case ignored";
    EXPECT_EQ(match_counter_text(*tab.view.find), "1 of 2");

    // The field still holds the searched text and a match is current, so this Enter steps from
    // index 0 to 1 instead of searching again.
    frames.shell.press_key(ImGuiKey_Enter);
    frames.frame();
    EXPECT_EQ(tab.view.find->current_match, 1u) << "Enter again goes to the next match";
    EXPECT_EQ(tab.view.current_page, 10u);
    frames.frame();  // the field takes the focus back
    frames.shell.press_key(ImGuiKey_Enter);
    frames.frame();
    EXPECT_EQ(tab.view.find->current_match, 0u) << "and wraps around";

    // The options: "the" is a whole word on every page, "he" never.
    tab.view.find->case_sensitive = true;
    // Started directly, because the field is unchanged and a match is current: Enter would only
    // step on, without applying the new option. "NEEDLE" in capitals then matches nothing.
    start_find(tab.view, tab.caches.page_texts);
    ASSERT_TRUE(search_to_the_end(tab));
    EXPECT_TRUE(tab.view.find->matches.empty());
    EXPECT_EQ(match_counter_text(*tab.view.find), "0 of 0");
    tab.view.find->case_sensitive = false;
    tab.view.find->whole_words = true;
    tab.view.find->input = "he";
    start_find(tab.view, tab.caches.page_texts);
    ASSERT_TRUE(search_to_the_end(tab));
    EXPECT_TRUE(tab.view.find->matches.empty());
    tab.view.find->input = "the";
    // "the" differs from the last query "he", so here Enter does start a new search.
    find_bar_enter(tab.view, tab.caches.page_texts);
    ASSERT_TRUE(search_to_the_end(tab));
    // 14 matches on 12 pages: the count is of matches, and a page may hold several.
    EXPECT_EQ(tab.view.find->matches.size(), 12u + 2u);
}

TEST_F(FindFrames, TheBarGivesWayToTheSearchTabAndCloses) {
    DocumentTab& tab = open(2);
    frames.frame();
    // The viewport height is measured while a frame is drawn, so each change below needs a frame
    // before it is read.
    const float without_bar = tab.view.viewport_size.height;
    open_find_bar(tab.view);
    frames.frame();
    const float with_bar = tab.view.viewport_size.height;
    EXPECT_LT(with_bar, without_bar) << "the bar takes a row above the pages";
    tab.search_in_panel = true;
    frames.frame();
    // Exact equality: the hidden bar must leave no gap above the pages.
    EXPECT_EQ(tab.view.viewport_size.height, without_bar) << "the Search tab shows the search";
    EXPECT_TRUE(tab.view.find) << "the find state stays";
}

}  // namespace
}  // namespace ts::ui
