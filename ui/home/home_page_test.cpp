/*
 * Runs the Home page in ImGui frames without a visible window and checks what it shows and what
 * its clicks do to the App. The tests set the state on App directly, draw a frame and then look at
 * the result in one of three ways: by counting the logged texts, by comparing the hovered id with
 * one hashed here, or by reading the recorded widget tree. Clicks are simulated through the mouse
 * fields of ImGui's IO and take several frames. The last tests skip the drawing and apply a filled
 * HomeRequests directly.
 */
#include "ui/home/home_page.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/app/main_area.hpp"
#include "ui/home/folder_card.hpp"
#include "ui/home/folder_path.hpp"
#include "ui/home/home_cards.hpp"
#include "ui/home/home_requests.hpp"
#include "ui/home/pinning.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

// Frames of the Home page alone, with the texts it painted.
struct HomeFrames {
    // `ui` is declared before `app`, so the frame harness is constructed first and destroyed last.
    explicit HomeFrames(ImVec2 display = ImVec2(1200.0f, 900.0f)) : ui(false, display) {}
    WidgetFrame ui;
    App app;
    std::string texts;

    // Replaces `texts`, so count() sees the latest frame only. Requests from clicks are also
    // carried out in here, by show_home_page.
    void frame() {
        ui.frame([&] {
            texts = logged_text([&] {
                show_home_page(theme_palette(ui.context()), app.home, area_scope(app),
                               home_elsewhere(main_area_parts(app)));
            });
        });
    }
    // Counts substrings, so "row-" gives the number of listed rows whatever their numbers are. It
    // resumes one character after a match, which would count overlapping matches too.
    std::size_t count(std::string_view text) const {
        std::size_t n = 0;
        for (std::size_t at = texts.find(text); at != std::string::npos;
             at = texts.find(text, at + 1)) {
            ++n;
        }
        return n;
    }
};

// `files` rows are really listed, while `found` is only the total the listing claims, so a capped
// listing can be built as (folder, 100, 250).
FolderListing listing_of(std::string folder, std::size_t files, std::uint64_t found) {
    // `folder` is moved from here; the paths below have to use `listing.folder`.
    FolderListing listing{std::move(folder), {}, found, false};
    for (std::size_t i = 0; i < files; ++i) {
        const std::string name = "row-" + std::to_string(i) + ".pdf";
        listing.files.push_back({name, listing.folder + "/" + name, 2048, std::nullopt});
    }
    return listing;
}

TEST(HomePage, PinnedFolderShowsLookingThenItsRows) {
    TestFolder folder;
    for (const char* name : {"one.pdf", "two.pdf", "three.pdf"}) {
        std::ofstream(folder.path() / name) << "x";
    }
    HomeFrames home;
    home.app.home.pinned_folders = {folder.path().string()};
    // The request has to wait while the scan below counts as running, and it is what starts the
    // real one later.
    home.app.home.folder_rescan_requested = true;
    // A scan that has not answered yet.
    auto running = std::make_shared<FolderScanSlot>();
    home.app.home.folder_scan = running;
    home.frame();
    home.frame();
    EXPECT_EQ(home.count("Looking for PDFs…"), 1u);
    EXPECT_EQ(home.count("Welcome to Tessolan"), 1u);
    running.reset();  // ended without a result: the next frame starts the asked-for scan
    // The real scan finishes outside the frame loop, so frames are repeated until a row appears.
    // The limit of 500 rounds of 10 ms makes a scan that never ends fail after about five seconds
    // instead of hanging.
    for (int i = 0; i < 500 && home.count("one.pdf") == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        home.frame();
    }
    EXPECT_EQ(home.count("Looking for PDFs…"), 0u);
    for (const char* name : {"one.pdf", "two.pdf", "three.pdf"}) EXPECT_EQ(home.count(name), 1u);
}

TEST(HomePage, FolderUnpinnedDuringAScanLosesItsListing) {
    HomeFrames home;
    home.app.home.pinned_folders = {"/a", "/b"};
    // A scan time of now keeps the page from starting a scan of its own that would replace the one
    // the test controls.
    home.app.home.last_folder_scan = ImGui::GetTime();
    auto worker = std::make_shared<FolderScanSlot>();
    home.app.home.folder_scan = worker;
    home.frame();
    // One line for each of the two folders.
    EXPECT_EQ(home.count("Looking for PDFs…"), 2u);
    unpin_folder(home.app.home, "/a");  // what the Unpin button's request does
    // The result still holds "/a", as it would when the scan began before the unpinning. It has to
    // be stored before `worker` is released, because the release is what marks the scan as
    // finished.
    worker->result = std::vector<FolderListing>{listing_of("/a", 2, 2), listing_of("/b", 1, 1)};
    worker.reset();
    home.frame();
    ASSERT_EQ(home.app.home.folder_listings.size(), 1u);
    EXPECT_EQ(home.app.home.folder_listings[0].folder, "/b");
    // Only the single row of "/b" is left; the two rows of "/a" would make it 3.
    EXPECT_EQ(home.count("row-"), 1u);
    EXPECT_EQ(home.count("Looking for PDFs…"), 0u);
}

TEST(HomePage, StatusLinesAndHints) {
    HomeFrames home;
    home.frame();
    EXPECT_EQ(home.count("Pin a folder to list its newest PDFs here"), 1u);
    EXPECT_EQ(home.count("Files you open in Tessolan appear here."), 1u);
    home.app.home.pinned_folders = {"/gone", "/empty"};
    home.app.home.last_folder_scan = ImGui::GetTime();  // no scan in these frames
    // Both listings have no files and differ only in the last field, `unavailable`, so this also
    // checks that the flag is looked at before emptiness.
    home.app.home.folder_listings = {{"/gone", {}, 0, true}, {"/empty", {}, 0, false}};
    home.frame();
    EXPECT_EQ(home.count("This folder isn't available right now."), 1u);
    EXPECT_EQ(home.count("No PDFs in this folder yet"), 1u);
    EXPECT_EQ(home.count("Pin a folder to list"), 0u);
}

TEST(HomePage, LongListingShowsEightRowsThenAllHundred) {
    HomeFrames home;
    home.app.home.pinned_folders = {"/big"};
    home.app.home.last_folder_scan = ImGui::GetTime();
    home.app.home.folder_listings = {listing_of("/big", 100, 250)};
    home.frame();
    // Collapsed, 8 of the 100 listed rows show and the link offers the other 92. The 150 files
    // that were found but not listed don't count towards it.
    EXPECT_EQ(home.count("row-"), 8u);
    EXPECT_EQ(home.count("Show 92 more"), 1u);
    EXPECT_EQ(home.count("The newest"), 0u);
    home.app.home.expanded_folders = {"/big"};
    home.frame();
    // At 38 points a row, 100 rows need 3800 points and don't fit the 900-point display. The count
    // still holds because rows out of view are logged too.
    EXPECT_EQ(home.count("row-"), 100u);
    EXPECT_EQ(home.count("Show less"), 1u);
    EXPECT_EQ(home.count("The newest 100 of 250 PDFs"), 1u);
}

// The cases sit on both sides of the eight-row limit: 8 files need no footer in either state, and
// 9 are the first to get a link. The note needs an expanded list and a total above the number
// listed, so 9 of 9 has none.
TEST(FolderFooter, EveryCase) {
    const struct {
        bool expanded;
        std::size_t listed;
        std::uint64_t total;
        bool drawn;
        std::optional<std::string> link, note;
    } cases[] = {
        {false, 8, 8, false, {}, {}},
        {false, 9, 9, true, "Show 1 more", {}},
        {false, 100, 250, true, "Show 92 more", {}},
        {true, 8, 8, false, {}, {}},
        {true, 9, 9, true, "Show less", {}},
        {true, 100, 250, true, "Show less", "The newest 100 of 250 PDFs"},
    };
    for (const auto& c : cases) {
        const FolderFooter footer = folder_footer(c.expanded, c.listed, c.total);
        EXPECT_EQ(footer.drawn, c.drawn) << c.expanded << " " << c.listed;
        EXPECT_EQ(footer.link, c.link) << c.expanded << " " << c.listed;
        EXPECT_EQ(footer.note, c.note) << c.expanded << " " << c.listed;
    }
}

TEST(RecommendedTools, TilesOfTheCatalog) {
    const struct {
        std::string_view id, title, icon, subtitle;
    } want[] = {
        {"organize", "Organize pages", "layout-grid", "Page grid · Rotate · Delete"},
        {"comment", "Add comments", "message-square-text",
         "Sticky note · Highlight text · Underline"},
        {"form", "Prepare a form", "text-cursor-input",
         "Field list · Detect form fields · Clear form"},
        {"edit", "Edit a PDF", "file-pen-line", "Edit text & images · Rotate pages · Insert pages"},
        {"protect", "Protect a PDF", "shield-check",
         "Protect with password · Remove hidden information"},
    };
    const std::vector<ToolTile> tiles = recommended_tool_tiles();
    // Has to be an ASSERT: with more tiles than expected, the loop would read past the end of
    // `want`.
    ASSERT_EQ(tiles.size(), std::size(want));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].id, want[i].id);
        EXPECT_EQ(tiles[i].title, want[i].title);
        EXPECT_EQ(tiles[i].icon, want[i].icon);
        EXPECT_EQ(tiles[i].subtitle, want[i].subtitle);
    }
    HomeFrames home;
    home.frame();
    for (const auto& w : want) EXPECT_EQ(home.count(w.title), 1u) << w.title;
    EXPECT_EQ(home.count("Open file"), 1u);
}

// The screen height of the recent row of `path`, found by moving the pointer
// down the row's remove-button column until that button is hovered.
std::optional<float> recent_row_y(HomeFrames& home, const std::string& path, float x) {
    // The step of 6 points is well below the button's height of 28, so the sweep can't jump over
    // it. The y returned lies near the button's top edge, not at its centre.
    for (float y = 0; y < ImGui::GetIO().DisplaySize.y; y += 6.0f) {
        ImGui::GetIO().MousePos = ImVec2(x, y);
        home.frame();
        const ImGuiWindow* window = ImGui::FindWindowByName("widgets");
        // Repeats how recent_row and remove_button build the id: the window's id seeds the hash of
        // the path, which seeds that of "remove:" plus the path. A repeated path has one more
        // scope around its row, so this finds only the first row of a path.
        const ImGuiID row_seed = ImHashStr(path.data(), path.size(), window->ID);
        const std::string id = "remove:" + path;
        if (ImGui::GetHoveredID() == ImHashStr(id.data(), id.size(), row_seed)) return y;
    }
    return std::nullopt;
}

// The first frame lets the widget become hovered, the second presses and the third releases, which
// completes the click. The pointer stays at `at` afterwards.
void click(HomeFrames& home, ImVec2 at) {
    ImGui::GetIO().MousePos = at;
    home.frame();
    ImGui::GetIO().MouseDown[0] = true;
    home.frame();
    ImGui::GetIO().MouseDown[0] = false;
    home.frame();
}

TEST(HomePage, RemoveButtonOfARecentRowRemovesEveryEqualEntry) {
    // The sweep looks no further than the display's height, so a taller display gives it room to
    // reach the Recent rows below the cards.
    HomeFrames home(ImVec2(1200.0f, 1400.0f));
    // The first and third entries share a path but not a name, page count or size, so their
    // removal shows that entries are matched by path.
    home.app.user_settings.recent_files = {{"a.pdf", "/x/a.pdf", 1, 1},
                                           {"b.pdf", "/x/b.pdf", 1, 1},
                                           {"a again.pdf", "/x/a.pdf", 2, 2}};
    home.frame();
    // The centre of the remove button, 26 points inside the row's right edge, which itself lies
    // one window padding inside the display.
    const float button_x = ImGui::GetIO().DisplaySize.x - ImGui::GetStyle().WindowPadding.x - 26;
    const std::optional<float> y = recent_row_y(home, "/x/b.pdf", button_x);
    ASSERT_TRUE(y);
    ASSERT_EQ(home.count("b.pdf"), 1u);
    const std::optional<float> a_y = recent_row_y(home, "/x/a.pdf", button_x);
    ASSERT_TRUE(a_y);
    click(home, ImVec2(button_x, *a_y));
    ASSERT_EQ(home.app.user_settings.recent_files.size(), 1u);
    EXPECT_EQ(home.app.user_settings.recent_files[0].path, "/x/b.pdf");
    // The button lies on top of the row, so this checks that the click didn't reach the row as
    // well.
    EXPECT_TRUE(home.app.opening.pending_opens.empty()) << "removing opens nothing";
    EXPECT_TRUE(home.app.documents.tabs.empty());
}

// Tabs of /x/a.pdf and /x/b.pdf, in that order, without pages.
void open_a_and_b(HomeFrames& home) {
    for (const char* path : {"/x/a.pdf", "/x/b.pdf"}) {
        engine::Session session;
        // Drops the leading "/x/", so "/x/a.pdf" is named "a.pdf".
        session.file_name = std::string(path).substr(3);
        session.file_path = path;
        const DocumentId id = engine::add_session(home.app.documents.engine, std::move(session));
        home.app.documents.tabs.push_back(new_tab(id, {}, home.app.documents.default_view));
    }
}

TEST(HomePage, ARecentPathListedTwiceOpensFromEitherRow) {
    HomeFrames home(ImVec2(1200.0f, 1400.0f));
    open_a_and_b(home);
    home.app.user_settings.recent_files = {{"a.pdf", "/x/a.pdf", 1, 1},
                                           {"b.pdf", "/x/b.pdf", 1, 1},
                                           {"a again.pdf", "/x/a.pdf", 2, 2}};
    // Starts on the tab of b.pdf, so that opening a.pdf shows as a change from 1 to 0.
    home.app.documents.active_tab = 1;
    home.frame();
    const float button_x = ImGui::GetIO().DisplaySize.x - ImGui::GetStyle().WindowPadding.x - 26;
    const std::optional<float> a_y = recent_row_y(home, "/x/a.pdf", button_x);
    const std::optional<float> b_y = recent_row_y(home, "/x/b.pdf", button_x);
    // The third row can't be swept for, since its ids lie in an extra scope. Its place is worked
    // out from the distance between the first two; each y may be off by up to one sweep step,
    // which a row 46 points high absorbs.
    ASSERT_TRUE(a_y && b_y);
    // The third row, one row's step below the second.
    click(home, ImVec2(300.0f, *b_y + (*b_y - *a_y)));
    EXPECT_EQ(home.app.documents.active_tab, 0u) << "the later row opens its file too";
    EXPECT_EQ(home.app.user_settings.recent_files.size(), 3u);
}

TEST(HomePage, ClickOnARecentFileAlreadyOpenActivatesItsTab) {
    HomeFrames home(ImVec2(1200.0f, 1400.0f));
    open_a_and_b(home);
    home.app.documents.active_tab = 0;
    home.app.user_settings.recent_files = {{"a.pdf", "/x/a.pdf", 1, 1},
                                           {"b.pdf", "/x/b.pdf", 1, 1}};
    home.frame();
    const float button_x = ImGui::GetIO().DisplaySize.x - ImGui::GetStyle().WindowPadding.x - 26;
    const std::optional<float> y = recent_row_y(home, "/x/b.pdf", button_x);
    ASSERT_TRUE(y);
    // Uses the x of the row's text with the y found at its button, so the click opens the file
    // instead of removing the entry.
    click(home, ImVec2(300.0f, *y));
    EXPECT_EQ(home.app.documents.active_tab, 1u);
    EXPECT_EQ(home.app.documents.tabs.size(), 2u);
    // The file is already in a tab, so no load may be queued and no third tab added.
    EXPECT_TRUE(home.app.opening.pending_opens.empty());
    EXPECT_EQ(home.app.user_settings.recent_files.size(), 2u);
}

// Where the pointer hovers the tile of `group`, found by a sweep of the page.
std::optional<ImVec2> tile_at(HomeFrames& home, std::string_view group) {
    // Tries at most 20 heights with 29 positions each and draws a frame for each one. The result
    // is the first point found inside the tile, not its centre.
    for (float y = 100; y < 500; y += 20.0f) {
        for (float x = 40; x < 1200; x += 40.0f) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            home.frame();
            const ImGuiWindow* window = ImGui::FindWindowByName("widgets");
            // A tile's id is hashed from its group straight on the window's id, with no scope in
            // between as the recent rows have.
            if (ImGui::GetHoveredID() == ImHashStr(group.data(), group.size(), window->ID)) {
                return ImVec2(x, y);
            }
        }
    }
    return std::nullopt;
}

// Assistive technology and the automation channel find the page's tiles,
// rows and buttons by their names, and a click where the tree puts one
// does what the widget does.
TEST(HomePage, TilesRowsAndButtonsTellTheWidgetTreeTheirNames) {
    HomeFrames home(ImVec2(1200.0f, 1400.0f));
    home.app.user_settings.recent_files = {{"a.pdf", "/x/a.pdf", 1, 1},
                                           {"b.pdf", "/x/b.pdf", 1, 1}};
    home.app.home.pinned_folders = {"/pins/reports"};
    home.app.home.last_folder_scan = ImGui::GetTime();
    home.app.home.folder_listings = {listing_of("/pins/reports", 1, 1)};
    home.frame();
    const auto tree = [&] {
        // Draws one more frame to record it, so the tree shows the page as it stands after earlier
        // clicks and pointer moves.
        return testing::recorded_widgets(home.ui.context(), [&] { home.frame(); });
    };
    const std::string unpin = "Unpin " + folder_display_name("/pins/reports");
    std::vector<std::string> names = {"Open file", "Clear Recent Files", unpin, "a.pdf",
                                      "b.pdf",     "row-0.pdf"};
    for (const ToolTile& tile : recommended_tool_tiles()) names.push_back(tile.title);
    // Kept in a variable because `b_row` below points to a node of this record.
    const testing::RecordedWidgets shown = tree();
    for (const std::string& name : names) {
        const WidgetNode* node = shown.only(WidgetRole::Button, name);
        EXPECT_TRUE(node && node->clickable && node->focusable) << name;
    }

    // The remove button shows over the row the pointer is on.
    const WidgetNode* b_row = shown.only(WidgetRole::Button, "b.pdf");
    ASSERT_NE(b_row, nullptr);
    ImGui::GetIO().MousePos = testing::centre_of(*b_row);
    // The remove button is submitted only while the pointer is over its row, so the pointer is
    // moved before the next tree is taken.
    home.frame();
    const testing::RecordedWidgets hovered = tree();
    const WidgetNode* remove = hovered.only(WidgetRole::Button, "Remove b.pdf from Recent");
    ASSERT_NE(remove, nullptr);
    click(home, testing::centre_of(*remove));
    ASSERT_EQ(home.app.user_settings.recent_files.size(), 1u);
    EXPECT_EQ(home.app.user_settings.recent_files[0].path, "/x/a.pdf");

    const std::string organize = recommended_tool_tiles().front().title;
    // Taken afresh, because removing a recent entry has changed the page since the last record.
    const testing::RecordedWidgets after = tree();
    const WidgetNode* tile = after.only(WidgetRole::Button, organize);
    const WidgetNode* unpin_button = after.only(WidgetRole::Button, unpin);
    ASSERT_TRUE(tile && unpin_button);
    click(home, testing::centre_of(*tile));
    EXPECT_EQ(home.app.workspace.tools_pane, "organize");
    // Uses the position recorded before the tile was clicked, which relies on that click not
    // moving the Home page's layout.
    click(home, testing::centre_of(*unpin_button));
    EXPECT_TRUE(home.app.home.pinned_folders.empty());
}

TEST(HomePage, OrganizeTileSelectsTheCurrentPageOtherTilesLeaveTheGrid) {
    HomeFrames home;
    const DocumentId id = engine::add_session(home.app.documents.engine, engine::Session{});
    home.app.documents.tabs.push_back(new_tab(id, {}, home.app.documents.default_view));
    home.app.documents.active_tab = 0;
    // Starts closed, so the check below proves that the tile opened the panel.
    home.app.workspace.tools_panel_open = false;
    home.frame();
    const std::optional<ImVec2> organize = tile_at(home, "organize");
    ASSERT_TRUE(organize);
    click(home, *organize);
    EXPECT_TRUE(home.app.documents.tabs[0].page_grid);
    EXPECT_EQ(home.app.workspace.tools_pane, "organize");
    EXPECT_TRUE(home.app.workspace.tools_panel_open);
    ASSERT_FALSE(home.app.workspace.panel_reveal_queue.empty());
    EXPECT_EQ(home.app.workspace.panel_reveal_queue.back(), PanelId::Tools);
    // Searched for again, since the first click has changed the workspace.
    const std::optional<ImVec2> comment = tile_at(home, "comment");
    ASSERT_TRUE(comment);
    click(home, *comment);
    // The organize click turned the grid on, so this shows that another tile turns it off again.
    EXPECT_FALSE(home.app.documents.tabs[0].page_grid);
    EXPECT_EQ(home.app.workspace.tools_pane, "comment");
}

TEST(HomeRequests, OpeningAFileAlreadyOpenActivatesItsTab) {
    AppFrames frames;
    frames.add_document("a.pdf");
    const std::size_t b = frames.add_document("b.pdf");
    engine::Session* session =
        engine::find_session(frames.app.documents.engine, frames.app.documents.tabs[b].document_id);
    ASSERT_NE(session, nullptr);
    session->file_path = "/x/b.pdf";
    frames.app.documents.active_tab = 0;
    HomeRequests requests;
    // The doubled slash differs from the session's "/x/b.pdf" as text, so finding the tab takes
    // more than comparing the two strings.
    requests.open_folder_file = "/x//b.pdf";
    apply_folder_requests(frames.app.home, area_scope(frames.app),
                          home_elsewhere(main_area_parts(frames.app)), requests);
    EXPECT_EQ(frames.app.documents.active_tab, b);
    EXPECT_EQ(frames.app.documents.tabs.size(), 2u);
    EXPECT_TRUE(frames.app.opening.pending_opens.empty());
}

TEST(HomeRequests, ToggleAddsThenRemovesEveryEqualEntry) {
    App app;
    HomeRequests requests;
    requests.toggle_expanded = "/a";
    apply_folder_requests(app.home, area_scope(app), home_elsewhere(main_area_parts(app)),
                          requests);
    EXPECT_EQ(app.home.expanded_folders, std::vector<std::string>{"/a"});
    // Makes the list {"/a", "/a"}. The same request is then applied a second time and has to
    // remove both entries, not add a third or leave one.
    app.home.expanded_folders.push_back("/a");
    apply_folder_requests(app.home, area_scope(app), home_elsewhere(main_area_parts(app)),
                          requests);
    EXPECT_TRUE(app.home.expanded_folders.empty());
}

}  // namespace
}  // namespace ts::ui
