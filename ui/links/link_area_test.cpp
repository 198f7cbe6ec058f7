// Links written to files: the dialog's web and page links as saved, links
// made from the addresses in the text (found on a worker while the frames go
// on), and all links removed and brought back with one undo. The saved
// files are read by qpdf and mutool.
#include "ui/links/link_area.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "engine/web_links.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/worker_gate.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {
namespace {

// The links area's commands and poll as the program runs them.
void run_link_command(App& app, std::string_view id) {
    // The result of the table lookup is dereferenced at once, so the id must be one that
    // link_commands() lists. The empty last argument stands for the target pages, which both
    // commands leave unread.
    find_area_command(link_commands(), id)->run(app.web_link_search, area_scope(app), {});
}
void create_links_from_urls(App& app) { run_link_command(app, "edit.links_from_urls"); }
void remove_links(App& app) { run_link_command(app, "edit.remove_links"); }
// The call inside has two arguments, so it reaches the function declared in link_area.hpp and does
// not call itself.
void poll_web_link_search(App& app) { poll_web_link_search(app.web_link_search, area_scope(app)); }

// Two pages; three addresses in their text, two on the first page.
std::vector<std::uint8_t> addresses_pdf() {
    const std::string font = engine::testing::kHelvetica;
    // The counts in the tests rest on this text: three links from a full search, and two once the
    // first address is already linked. The third address is on page two, so finding it shows that
    // the search goes past the first page.
    return render::fixtures::make_pdf({
        {"/MediaBox [0 0 400 300]", font,
         "BT /F1 12 Tf 20 250 Td (See https://one.example.org/a for more) Tj ET "
         "BT /F1 12 Tf 20 200 Td (and https://two.example.org) Tj ET"},
        {"/MediaBox [0 0 400 300]", font,
         "BT /F1 12 Tf 20 250 Td (Write to mailto:someone@example.org today) Tj ET"},
    });
}

// Drops spaces and newlines so that a pattern such as "/Subtype":"/Link" matches however the JSON
// is laid out. Spaces inside strings go too, so a pattern to look for must contain none.
std::string without_spaces(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

// The search resumes one character after the last match, so overlapping matches count: "aa" is
// found twice in "aaa". The part must not be empty, as an empty one matches at each position.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The helpers session(), links() and saved_json() follow id, the document opened last, while the
// commands work on the active tab. A test with two documents has to keep the two in step itself.
struct LinkCommands : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;

    // The active tab becomes the first one, not the new one. A test that opens a second document
    // therefore clears the tabs beforehand or sets active_tab afterwards.
    void open(const std::vector<std::uint8_t>& bytes) {
        id = engine::testing::open_in(app.documents.engine, engine::testing::shared(bytes));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                    app.documents.default_view));
        app.documents.active_tab = 0;
    }
    engine::Session& session() { return *engine::find_session(app.documents.engine, id); }
    // Waits for the running search to end, then takes it as a frame does.
    void finish_search() {
        // Without a running search there is nothing to wait for and the poll follows directly. The
        // wait comes first because a poll during the search would find no result yet. The poll may
        // itself start another search, which then needs a second call of this helper.
        if (app.web_link_search.running)
            wait_for_tool_run(app.web_link_search.running->run, std::nullopt);
        poll_web_link_search(app);
    }
    void create_links() {
        create_links_from_urls(app);
        finish_search();
    }
    // The searches wait at the gate before they read the pages.
    void hold_searches_at(WorkerGate& gate) {
        // The finder holds the gate by reference, so the gate has to outlive the search. Past the
        // gate the real search runs, so the tests still see real results.
        app.web_link_search.finder = [&gate](const engine::WebLinkJob& job,
                                             const engine::WebLinkProgress& progress) {
            gate.pass();
            return engine::find_web_links(job, progress);
        };
    }
    // A search over the addresses' document, started and held at the gate
    // before it reads the pages; false when it never got there.
    bool start_held_search(WorkerGate& gate) {
        // The finder is replaced before the command starts the search; a search begun earlier
        // could read the pages without stopping at the gate.
        hold_searches_at(gate);
        open(addresses_pdf());
        create_links_from_urls(app);
        return gate.reached_by(std::chrono::seconds(60)).has_value();
    }
    std::size_t links() { return engine::session_links(session()).size(); }
    // The saved file's text as qpdf writes it in JSON, after mutool has read it.
    std::string saved_json() {
        // EXPECT_TRUE lets the function go on, so the return below guards the dereference. The
        // empty text would satisfy a count of 0, but the test has already failed by then.
        const auto saved = engine::save_rewritten(app.documents.engine, id);
        EXPECT_TRUE(saved);
        if (!saved) return {};
        cos::testing::TempFile file(**saved);
        // Here the exit code is what counts: mutool must be able to read the file. The text that
        // the tests search comes from qpdf.
        const auto shown =
            cos::testing::run_command("mutool show " + file.path().string() + " trailer");
        EXPECT_EQ(shown.exit_code, 0) << shown.output;
        const auto json =
            cos::testing::run_command("qpdf --json --json-key=qpdf " + file.path().string());
        EXPECT_EQ(json.exit_code, 0) << json.output;
        return without_spaces(json.output);
    }
};

TEST_F(LinkCommands, TheDialogsWebAndPageLinksAsSaved) {
    open(engine::testing::text_pages(2));
    LinkDialogState web;
    web.area = {20, 20, 120, 40};
    web.web_address = " https://example.org/page ";
    LinkDialogState page;
    // The page a link lies on counts from 0 and the target page from 1, so this link lies on the
    // second page and leads to the first.
    page.page = 1;
    page.area = {20, 50, 120, 70};
    page.open_web_page = false;
    page.target_page = 1;
    page.appearance.visible = true;
    page.appearance.width = 2;
    ASSERT_TRUE(apply_edit(edit_scope(app), link_dialog_command(web)));
    ASSERT_TRUE(apply_edit(edit_scope(app), link_dialog_command(page)));

    const std::string json = saved_json();
    EXPECT_EQ(count_of(json, R"("/Subtype":"/Link")"), 2u) << json;
    // The "u:" before the address is how qpdf marks a Unicode string in its JSON; it is not part
    // of the saved address.
    EXPECT_NE(json.find(R"("/URI":"u:https://example.org/page")"), std::string::npos) << json;
    // The border is written as a border style: width 0 for the invisible one.
    EXPECT_EQ(count_of(json, R"("/BS":{)"), 2u) << json;
    // Width 0 comes from the web link, which keeps the default appearance, and width 2 from the
    // page link, which was made visible above.
    EXPECT_NE(json.find(R"("/W":0)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("/W":2)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("/Dest":[)"), std::string::npos) << json;
}

TEST_F(LinkCommands, AddressesInTheTextAreLinkedOnce) {
    open(addresses_pdf());
    create_links();
    EXPECT_EQ(app.notice.notice, "Created 3 links");
    EXPECT_EQ(links(), 3u);
    // The three links go in as a single CreateLinks edit, so one undo takes them all back.
    ASSERT_EQ(session().undo.size(), 1u);
    EXPECT_EQ(session().undo.back().label.text, "Create links");
    const std::string json = saved_json();
    EXPECT_EQ(count_of(json, R"("/Subtype":"/Link")"), 3u) << json;
    EXPECT_NE(json.find("https://one.example.org/a"), std::string::npos) << json;
    EXPECT_NE(json.find("mailto:someone@example.org"), std::string::npos) << json;

    // The addresses now lie under links, so the second search comes back empty and add_found_links
    // returns before it applies an edit.
    create_links();
    EXPECT_EQ(app.notice.notice, "No unlinked web addresses were found in the text");
    EXPECT_EQ(links(), 3u);
    EXPECT_EQ(session().undo.size(), 1u) << "no second step";
}

TEST_F(LinkCommands, OneAddressIsCountedInTheSingular) {
    open(render::fixtures::make_pdf({{"/MediaBox [0 0 400 300]", engine::testing::kHelvetica,
                                      "BT /F1 12 Tf 20 250 Td (https://example.org) Tj ET"}}));
    create_links();
    EXPECT_EQ(app.notice.notice, "Created 1 link");
    EXPECT_EQ(session().undo.back().label.text, "Create link");
}

TEST_F(LinkCommands, TheAddressesAreFoundOnAWorkerWhileTheFramesGoOn) {
    using namespace std::chrono_literals;
    WorkerGate gate;
    // Declared after the gate, so it is destroyed before it, also when a failed ASSERT leaves the
    // test early.
    const ReleaseAtEnd release{gate};
    hold_searches_at(gate);
    open(addresses_pdf());
    frames.start();
    create_links_from_urls(app);
    const auto searcher = gate.reached_by(60s);
    ASSERT_TRUE(searcher.has_value());
    // The gate reports which thread reached it; an id other than the test's own shows that the
    // search is off the frame thread.
    EXPECT_NE(*searcher, std::this_thread::get_id());

    // The frame has to complete while the search is held. As no page has been read yet, the
    // progress stands at page 1 of the 2 in the document.
    frames.frame();
    const std::optional<ProgressNotice> shown = web_link_search_notice(app.web_link_search);
    ASSERT_TRUE(shown.has_value()) << "a progress box while the pages are read";
    EXPECT_EQ(shown->message, "Finding web addresses… page 1 of 2");
    EXPECT_TRUE(shown->cancellable);
    EXPECT_TRUE(session().undo.empty()) << "nothing is added before the search ends";

    gate.release();
    finish_search();
    EXPECT_EQ(app.notice.notice, "Created 3 links");
    EXPECT_EQ(links(), 3u);
    ASSERT_EQ(session().undo.size(), 1u) << "one step";
    EXPECT_EQ(session().undo.back().label.text, "Create links");
    EXPECT_FALSE(web_link_search_notice(app.web_link_search));
}

TEST_F(LinkCommands, ADocumentChangedDuringTheSearchIsSearchedAgain) {
    WorkerGate gate;
    const ReleaseAtEnd release{gate};
    ASSERT_TRUE(start_held_search(gate));
    // Meanwhile the first address becomes a link by another step.
    std::vector<engine::WebLinkCandidate> first =
        engine::detect_web_links(app.documents.engine, id);
    // The list holds all three addresses; cutting it to one leaves two for the repeated search to
    // link.
    first.resize(1);
    // This edit changes the document's edit_count while the held search still carries the earlier
    // one. The poll compares the two, drops the stale result and starts over.
    ASSERT_TRUE(apply_edit(edit_scope(app),
                           engine::edits::CreateLinks{first, LinkDialogState{}.appearance}));

    gate.release();
    finish_search();
    EXPECT_EQ(session().undo.size(), 1u) << "the stale addresses are not linked";
    ASSERT_TRUE(app.web_link_search.running) << "searched again";
    // The second search sees the first address under a link and returns the other two: 1 + 2 = 3
    // links, in two undo steps.
    finish_search();
    EXPECT_EQ(app.notice.notice, "Created 2 links");
    EXPECT_EQ(links(), 3u) << "no second link over the first address";
    EXPECT_EQ(session().undo.size(), 2u);
}

TEST_F(LinkCommands, AddressesFoundWhileAnotherTabIsActiveWaitForTheirOwn) {
    WorkerGate gate;
    const ReleaseAtEnd release{gate};
    ASSERT_TRUE(start_held_search(gate));
    const engine::DocumentId searched = id;
    open(engine::testing::text_pages(1));
    // Opening set the active tab back to 0, the searched document, so the new tab is made active
    // by hand.
    app.documents.active_tab = 1;

    gate.release();
    // The poll returns early because another tab is active, but leaves the finished result in
    // place for a later frame.
    finish_search();
    EXPECT_TRUE(session().undo.empty()) << "not linked into the tab shown";
    id = searched;
    EXPECT_TRUE(session().undo.empty());
    app.documents.active_tab = 0;
    // No search runs here: this poll takes the result kept from before, now that its document is
    // the active one.
    poll_web_link_search(app);
    EXPECT_EQ(app.notice.notice, "Created 3 links");
    EXPECT_EQ(links(), 3u);
}

TEST_F(LinkCommands, ACancelledSearchLinksNothing) {
    WorkerGate gate;
    const ReleaseAtEnd release{gate};
    ASSERT_TRUE(start_held_search(gate));
    // The cancel is requested while the search is held. After the release the search could end
    // first and deliver its links.
    request_optimization_cancel(web_link_search_cancel(app.web_link_search));
    gate.release();
    finish_search();
    EXPECT_EQ(links(), 0u);
    EXPECT_TRUE(session().undo.empty());
    EXPECT_FALSE(app.web_link_search.running);
    EXPECT_FALSE(app.web_link_search.finished);
}

TEST_F(LinkCommands, RemoveAllLinksIsOneStepThatUndoBringsBack) {
    open(engine::testing::text_pages(1));
    remove_links(app);
    EXPECT_EQ(app.notice.notice, "No links to remove");
    EXPECT_TRUE(session().undo.empty()) << "no step without links";

    // With the old tab gone, the tab that open() adds is the first one, which is the one it makes
    // active.
    frames.app.documents.tabs.clear();
    open(addresses_pdf());
    create_links();
    ASSERT_EQ(links(), 3u);
    remove_links(app);
    EXPECT_EQ(app.notice.notice, "Removed 3 links") << "counted before the removal";
    EXPECT_EQ(links(), 0u);
    EXPECT_EQ(count_of(saved_json(), R"("/Subtype":"/Link")"), 0u);
    undo(edit_scope(app), app.combine);
    EXPECT_EQ(links(), 3u);
    // Checked in the saved file as well as in the session, so the undo has to restore what is
    // written, not just the list.
    EXPECT_EQ(count_of(saved_json(), R"("/Subtype":"/Link")"), 3u);
}

}  // namespace
}  // namespace ts::ui
