// The state snapshot over frames of the program: what requests, input and
// the interface's own records change is what "ui.state" reports next.
#include "ui/app/control/ui_state.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/app/control/testing/controlled_app.hpp"
#include "ui/combine_grid/grid_state.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/testing/combine_pdfs.hpp"
#include "ui/page_tools/quick_tool.hpp"
#include "ui/testing/one_page_app.hpp"

namespace ts::ui {
namespace {

using nlohmann::json;
using testing::ControlledApp;

// Sends a request and draws frames until it is answered; the answer.
ControlAnswer answered_in_frames(ControlledApp& c, std::string method, json params) {
    // Input requests can span several frames, so up to 20 are drawn. A missing answer is recorded
    // as a failure and returned as an error, which lets the caller's ASSERT_TRUE stop there.
    auto answer = c.send(std::move(method), std::move(params));
    const auto got = c.answer_within(answer, 20);
    EXPECT_TRUE(got.has_value()) << "no answer within 20 frames";
    return got.value_or(std::unexpected(std::string("no answer")));
}

// The middle of the first page on the screen in the last frame.
ImVec2 first_page_middle(const App& app) {
    // The rects are filled in when a page is drawn, so call this after a frame has shown the
    // document; at(0) throws if no page is on the screen. An x range of 100 to 300 gives 200.
    const ViewRect rect = app.documents.tabs[0].view.page_screen_rects.at(0).rect;
    return ImVec2((rect.min_x + rect.max_x) * 0.5f, (rect.min_y + rect.max_y) * 0.5f);
}

// Adds a.pdf with three pages and b.pdf with one, built in memory. Synchronous work is switched on
// first, so the files are in the list when the call returns and callers can index them at once.
// Calling it again appends two more entries with the same names.
void add_two_combine_files(App& app) {
    app.synchronous_work = true;
    add_combine_files(app.combine, app.documents, app.notice,
                      {{CombineFromFile{}, "a.pdf", std::nullopt,
                        testing::shared_text(testing::lettered_pdf('A', 3)), std::nullopt},
                       {CombineFromFile{}, "b.pdf", std::nullopt,
                        testing::shared_text(testing::lettered_pdf('B', 1)), std::nullopt}},
                      {});
}

// Runs a table of cases, each one an action followed by a look at a single key of the snapshot.
// Several pairs show a key both at rest and after the action that changes it, so a key stuck at
// one value fails one of the two.
TEST(ControlStateFrames, EachKeyFollowsWhatTheProgramDid) {
    struct Case {
        const char* what;
        bool document = false;  // a one-page text document open first
        // Runs once the program is up and any document is drawn. An ASSERT inside it leaves the
        // lambda alone, so the checks that follow still run for that case.
        std::function<void(ControlledApp&)> act;
        // The path of the value inside the snapshot, such as /active/find_open.
        json::json_pointer key;
        // An object here is compared member by member, so it can leave out members; any other
        // value must match exactly.
        json expected;
    };
    const std::vector<Case> cases = {
        {"nothing done", true, [](ControlledApp&) {}, json::json_pointer("/active/find_open"),
         false},
        {"Ctrl+F opens the find bar", true,
         [](ControlledApp& c) {
             // Opened with the shortcut, as a user would, so the case covers the path from key
             // press to snapshot.
             ASSERT_TRUE(answered_in_frames(c, "ui.key", {{"key", "F"}, {"modifiers", {"ctrl"}}}));
         },
         json::json_pointer("/active/find_open"), true},
        {"nothing selected", true, [](ControlledApp&) {},
         json::json_pointer("/active/selected_comment"), nullptr},
        {"a selected comment reads 1-based",
         true,
         [](ControlledApp& c) {
             // The record is set directly and needs no real comment: {2, 0} is the third page and
             // its first comment, although the document has one page. The expected value shows 1
             // added to both.
             c.app().documents.tabs[0].comment_selection.selected = {2, 0};
         },
         json::json_pointer("/active/selected_comment"),
         {{"index", 1}, {"page", 3}}},
        {"no composer", true, [](ControlledApp&) {},
         json::json_pointer("/active/comment_composer_open"), false},
        {"a click with the note tool opens the composer", true,
         [](ControlledApp& c) {
             // The tool has to be set before the click, because the same click with the select
             // tool would not start a note.
             ASSERT_TRUE(answered_in_frames(c, "ui.set", {{"key", "quick"}, {"value", "note"}}));
             const ImVec2 at = first_page_middle(c.app());
             ASSERT_TRUE(answered_in_frames(c, "ui.click", {{"x", at.x}, {"y", at.y}}));
         },
         json::json_pointer("/active/comment_composer_open"), true},
        {"no selection dragged", true, [](ControlledApp&) {},
         json::json_pointer("/active/auto_scrolling"), false},
        {"the select tool by default", false, [](ControlledApp&) {},
         json::json_pointer("/quick_tool"), "select"},
        {"a stamp chosen by option", true,
         [](ControlledApp& c) {
             // The option is given in mixed case and reads back in lower case, so clients should
             // compare against the lower-case form.
             ASSERT_TRUE(
                 answered_in_frames(c, "ui.set", {{"key", "quick"}, {"value", "stamp-SignHere"}}));
         },
         json::json_pointer("/quick_tool"), "stamp-signhere"},
        {"a measure tool chosen by option", true,
         [](ControlledApp& c) {
             ASSERT_TRUE(
                 answered_in_frames(c, "ui.set", {{"key", "quick"}, {"value", "measure-area"}}));
         },
         json::json_pointer("/quick_tool"), "measure-area"},
        {"Combine not shown",
         false,
         [](ControlledApp&) {},
         json::json_pointer("/combine"),
         {{"expanded", json::array()},
          {"files", json::array()},
          {"preview", nullptr},
          {"selected", json::array()},
          {"showing", false},
          {"thumbnails", json::array()},
          {"view", "grid"},
          {"zoom", 1.0}}},
        {"Combine files with a selection and an expanded file",
         false,
         [](ControlledApp& c) {
             // The list view is compared without its "thumbnails", which depend on drawing and
             // have their own test below.
             add_two_combine_files(c.app());
             CombineState& combine = c.app().combine;
             // Selection and expansion are stored by file id, but reported differently: the
             // selected second file comes back as position 1, the expanded first file as the name
             // "a.pdf".
             combine.selection = {combine.combine_files[1].id};
             combine.expanded_files = {combine.combine_files[0].id};
             // The files are added before the view is opened, and "showing" turns true through
             // this command rather than through adding them.
             ASSERT_TRUE(answered_in_frames(c, "ui.command", {{"id", "page.combine"}}));
             ASSERT_TRUE(
                 answered_in_frames(c, "ui.set", {{"key", "combine-view"}, {"value", "list"}}));
         },
         json::json_pointer("/combine"),
         {{"expanded", {"a.pdf"}},
          {"files", {"a.pdf", "b.pdf"}},
          {"preview", nullptr},
          {"selected", {1}},
          {"showing", true},
          {"view", "list"},
          {"zoom", 1.0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh program for each case, so that a tool, view or selection left by one cannot
        // affect the next.
        ControlledApp c;
        // Two frames after opening give the page its place on the screen, which the cases that
        // click on it need.
        if (k.document) {
            testing::open_one_text_page(c.app());
            c.frame();
            c.frame();
        }
        k.act(c);
        // Read after the action has been answered. The snapshot needs one frame, which ask()
        // draws.
        const ControlAnswer state = c.ask("ui.state");
        ASSERT_TRUE(state) << state.error();
        // Checked first, because at() throws on a path that does not exist and the dump here shows
        // what was sent instead.
        ASSERT_TRUE(state->contains(k.key)) << state->dump();
        const json& got = state->at(k.key);
        // Scalars, arrays and null are compared whole; the loop below is for objects.
        if (!k.expected.is_object()) {
            EXPECT_EQ(got, k.expected);
            continue;
        }
        // An object lists the members it checks.
        for (const auto& [name, value] : k.expected.items())
            EXPECT_EQ(got.value(name, json()), value) << name;
    }
}

// The grid draws the first pages, so the thumbnails and the preview move on
// from None as their pictures come.
TEST(ControlStateFrames, CombineThumbnailsAndPreviewFollowTheirPictures) {
    ControlledApp c;
    add_two_combine_files(c.app());
    ASSERT_TRUE(answered_in_frames(c, "ui.command", {{"id", "page.combine"}}));
    json combine;
    // Each ask() draws a frame, and drawing is what asks for the pictures and takes them in. The
    // loop stops as soon as both are ready, and 200 rounds bound it if they never come.
    for (int i = 0; i < 200; ++i) {
        combine = c.ask("ui.state")->at("combine");
        const json& thumbnails = combine.at("thumbnails");
        // The size is tested first, so that neither index is read from a shorter list.
        if (thumbnails.size() == 2 && thumbnails[0].get<std::string>().starts_with("Ready {") &&
            thumbnails[1].get<std::string>().starts_with("Ready {"))
            break;
    }
    // The loop may also have ended by running out of rounds, so the result is asserted here
    // instead of being assumed.
    ASSERT_EQ(combine.at("thumbnails").size(), 2u);
    EXPECT_TRUE(combine.at("thumbnails")[0].get<std::string>().starts_with("Ready { page: "))
        << combine.dump();
    EXPECT_TRUE(combine.at("thumbnails")[1].get<std::string>().starts_with("Ready { page: "));

    CombineState& combine_state = c.app().combine;
    // Names the file by id and the page from 0; the snapshot is expected to say "a.pdf" and page
    // 1.
    combine_state.preview = CombinePreview{combine_state.combine_files[0].id, 0};
    json preview;
    for (int i = 0; i < 200; ++i) {
        preview = c.ask("ui.state")->at("combine").at("preview");
        // The preview can be null, and at("render") would throw on that, so the type is tested
        // first.
        if (preview.is_object() && preview.at("render").get<std::string>().starts_with("Ready {"))
            break;
    }
    ASSERT_TRUE(preview.is_object()) << preview.dump();
    EXPECT_EQ(preview.at("file"), "a.pdf");
    EXPECT_EQ(preview.at("page"), 1);
    EXPECT_TRUE(preview.at("render").get<std::string>().starts_with("Ready {")) << preview.dump();

    // A previewed file taken off the list has no preview left to report.
    combine_state.combine_files.erase(combine_state.combine_files.begin());
    // The preview record still holds the id of the erased file. The snapshot looks it up in the
    // list, finds nothing and reports null.
    EXPECT_EQ(c.ask("ui.state")->at("combine").at("preview"), nullptr);
}

// Watches the flag while a drag is under way, by asking for the state between the frames of the
// drag, and then checks that it drops once the button is released.
TEST(ControlStateFrames, AutoScrollingHoldsWhileATextSelectionIsDragged) {
    ControlledApp c;
    testing::open_one_text_page(c.app());
    // A selection is dragged over the page's text, which the render workers read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The text comes from worker threads, so the wait is measured in real time: frames alone could
    // pass faster than the workers finish. The short sleep gives them time, and the deadline of 20
    // seconds keeps a lost text from hanging the test.
    while (c.app().documents.tabs[0].caches.page_texts.empty() &&
           std::chrono::steady_clock::now() < deadline) {
        c.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Tells a timeout apart from success, since the loop ends in both cases.
    ASSERT_FALSE(c.app().documents.tabs[0].caches.page_texts.empty());
    // Taken before the drag starts, because scrolling moves the page: both ends of the drag are
    // fixed points on the screen, not points on the page.
    const ViewRect view = c.app().documents.tabs[0].view.visible_rect;
    const ImVec2 from = first_page_middle(c.app());
    // Down into the band along the view's bottom edge, where the view scrolls.
    const ImVec2 to(from.x, view.max_y - 4.0f);
    // Sent but not waited for. The twelve steps spread the movement out, which leaves frames in
    // which the state can be read while the button is down.
    auto drag =
        c.send("ui.drag", {{"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"steps", 12}});
    bool seen_scrolling = false;
    // The state request goes in before the frame and is read right after it, so each round sees
    // the flag as it stands in one frame of the drag.
    while (!ControlledApp::answered(drag)) {
        auto state = c.send("ui.state");
        c.frame();
        // Gathers over the rounds: the first frames, before the pointer has moved far, may still
        // say false, and one true is enough.
        seen_scrolling |= state.get()->at("active").at("auto_scrolling").get<bool>();
        // Bounds the loop, so a drag that is never answered fails the test instead of spinning.
        ASSERT_LT(c.channel().queue->frames, 100u);
    }
    // Asserts that the drag itself succeeded; without this a refused drag would show up just as a
    // flag that never turned true.
    ASSERT_TRUE(drag.get());
    EXPECT_TRUE(seen_scrolling);
    EXPECT_EQ(c.ask("ui.state")->at("active").at("auto_scrolling"), false)
        << "the button is up again";
}

// Checks that parse_quick_tool and quick_tool_name are inverse for these names, so a client can
// send back the "quick_tool" value it read as the option. The second table holds the names that do
// not come back unchanged.
TEST(QuickToolName, EveryNameTheOptionTakesComesBack) {
    // All in lower case, the form quick_tool_name gives out. A new tool with an option name
    // belongs in this list.
    const std::vector<std::string> names = {"select",
                                            "hand",
                                            "note",
                                            "freetext",
                                            "highlight",
                                            "underline",
                                            "strikeout",
                                            "squiggly",
                                            "ink",
                                            "line",
                                            "arrow",
                                            "square",
                                            "circle",
                                            "polygon",
                                            "polyline",
                                            "cloud",
                                            "callout",
                                            "caret",
                                            "replace",
                                            "attach",
                                            "eraser",
                                            "measure-distance",
                                            "measure-perimeter",
                                            "measure-area",
                                            "measure-calibrate",
                                            "crop",
                                            "enhance-camera",
                                            "fill-text",
                                            "fill-check",
                                            "fill-cross",
                                            "fill-dot",
                                            "fill-line",
                                            "fill-date",
                                            "fill-signature",
                                            "fill-initials",
                                            "field-text",
                                            "field-checkbox",
                                            "field-radio",
                                            "field-combo",
                                            "field-list",
                                            "field-button",
                                            "field-image",
                                            "field-date",
                                            "field-signature",
                                            "redact",
                                            "add-text",
                                            "edit-text",
                                            "stamp-approved",
                                            "stamp-completed",
                                            "stamp-forcomment",
                                            "stamp-dynapproved",
                                            "custom-stamp-7",
                                            "link",
                                            "sign",
                                            "certify",
                                            "marquee-zoom",
                                            "snapshot",
                                            "column-select"};
    for (const std::string& name : names) {
        const auto tool = parse_quick_tool(name, 8);
        // Asserted rather than expected, because the next line dereferences the result.
        ASSERT_TRUE(tool) << name << ": " << tool.error();
        EXPECT_EQ(quick_tool_name(*tool), name);
    }
    struct Case {
        PageTool tool;
        std::string name;
    };
    // Stamps given in mixed case come back in lower case. A custom stamp built by hand shows that
    // its number goes into the name, 7 giving "custom-stamp-7", and the tool None has a name of
    // its own.
    const std::vector<Case> cases = {
        {*parse_quick_tool("stamp-SignHere", 0), "stamp-signhere"},
        {*parse_quick_tool("stamp-InformationOnly", 0), "stamp-informationonly"},
        {PageTool{PageToolKind::CustomStamp, 0, 7}, "custom-stamp-7"},
        {PageTool::None, "none"},
    };
    for (const Case& k : cases) EXPECT_EQ(quick_tool_name(k.tool), k.name);
}

// Calls the function on a plain App, without a shell or frames, since it reads nothing but the
// list and the selection.
TEST(CombineSelectedIndices, ArePositionsOfSelectedIdsAscending) {
    App app = default_app();
    add_two_combine_files(app);
    // Added twice, so that files 0 and 2 share a name, as do 1 and 3. Matching by name would then
    // select too many.
    add_two_combine_files(app);
    const auto& files = app.combine.combine_files;
    ASSERT_EQ(files.size(), 4u);
    EXPECT_TRUE(combine_selected_indices(app).empty());
    // Ids are given out of order, together with one that belongs to no file. The result is 0 and
    // 3: list order decides, and the unknown id is dropped.
    app.combine.selection = {files[3].id, files[0].id, 999999};
    EXPECT_EQ(combine_selected_indices(app), (std::vector<std::uint64_t>{0, 3}));
    // The selection keeps its ids when the list is emptied here, yet no positions come back,
    // because the files are what is walked.
    app.combine.combine_files.clear();
    EXPECT_TRUE(combine_selected_indices(app).empty());
}

}  // namespace
}  // namespace ts::ui
