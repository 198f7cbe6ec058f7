// Links written to files: the dialog's web and page links as saved, links
// made from the addresses in the text, and all links removed and brought
// back with one undo. The saved files are read by qpdf and mutool.
#include "ui/app/link_commands.hpp"

#include <gtest/gtest.h>

#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "engine/web_links.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/testing/app_frames.hpp"

namespace ts::ui {
namespace {

// Two pages; three addresses in their text, two on the first page.
std::vector<std::uint8_t> addresses_pdf() {
    // The first page holds two text blocks at heights 250 and 200, the second page one, which
    // gives the 2 + 1 = 3 links the tests count.
    const std::string font = engine::testing::kHelvetica;
    return render::fixtures::make_pdf({
        {"/MediaBox [0 0 400 300]", font,
         "BT /F1 12 Tf 20 250 Td (See https://one.example.org/a for more) Tj ET "
         "BT /F1 12 Tf 20 200 Td (and https://two.example.org) Tj ET"},
        {"/MediaBox [0 0 400 300]", font,
         "BT /F1 12 Tf 20 250 Td (Write to mailto:someone@example.org today) Tj ET"},
    });
}

// Drops spaces and line breaks so that a search for a key and its value matches however the JSON
// is laid out. Spaces inside strings go too, so text searched for in the result has to be written
// without them.
std::string without_spaces(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

// Counts the places where the part starts. The search resumes one character after each match, so
// overlapping matches count as well: "aa" is found twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// `id` names the document opened last, and the helpers below look it up by that id, not by the
// active tab. A test has to call `open` before it uses them, because the session found is
// dereferenced unchecked.
struct LinkCommands : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;

    // Opens the document in the engine first, as the tab is built from the session's pages. The
    // tab goes to the end of the list while the active index is set to 0, so a test that opens a
    // second document has to clear the tabs before.
    void open(const std::vector<std::uint8_t>& bytes) {
        id = engine::testing::open_in(app.documents.engine, engine::testing::shared(bytes));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                    app.documents.default_view));
        app.documents.active_tab = 0;
    }
    engine::Session& session() { return *engine::find_session(app.documents.engine, id); }
    std::size_t links() { return engine::session_links(session()).size(); }
    // The saved file's text as qpdf writes it in JSON, after mutool has read it.
    std::string saved_json() {
        const auto saved = engine::save_rewritten(app.documents.engine, id);
        EXPECT_TRUE(saved);
        // EXPECT_TRUE records a failure and goes on, so a failed save has to leave here, before
        // its result is dereferenced.
        if (!saved) return {};
        cos::testing::TempFile file(**saved);
        const auto shown =
            cos::testing::run_command("mutool show " + file.path().string() + " trailer");
        EXPECT_EQ(shown.exit_code, 0) << shown.output;
        const auto json =
            cos::testing::run_command("qpdf --json --json-key=qpdf " + file.path().string());
        EXPECT_EQ(json.exit_code, 0) << json.output;
        return without_spaces(json.output);
    }
};

// Two links from the dialog's state, one to a web address and one to a page. The web link keeps
// the default appearance and the page link gets a visible border of width 2, so the two can be
// told apart by their `/W` values.
TEST_F(LinkCommands, TheDialogsWebAndPageLinksAsSaved) {
    open(engine::testing::text_pages(2));
    LinkDialogState web;
    web.area = {20, 20, 120, 40};
    web.web_address = " https://example.org/page ";
    LinkDialogState page;
    page.page = 1;
    page.area = {20, 50, 120, 70};
    page.open_web_page = false;
    page.target_page = 1;
    page.appearance.visible = true;
    page.appearance.width = 2;
    ASSERT_TRUE(apply_edit(app, link_dialog_command(web)));
    ASSERT_TRUE(apply_edit(app, link_dialog_command(page)));

    const std::string json = saved_json();
    EXPECT_EQ(count_of(json, R"("/Subtype":"/Link")"), 2u) << json;
    // In qpdf's JSON the prefix "u:" marks a string given as Unicode text.
    EXPECT_NE(json.find(R"("/URI":"u:https://example.org/page")"), std::string::npos) << json;
    // The border is written as a border style: width 0 for the invisible one.
    EXPECT_EQ(count_of(json, R"("/BS":{)"), 2u) << json;
    EXPECT_NE(json.find(R"("/W":0)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("/W":2)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("/Dest":[)"), std::string::npos) << json;
}

// Runs the command twice on the same document. The first run makes all three links in one undo
// step; the second has to see that the addresses are under links already and add neither links nor
// a step.
TEST_F(LinkCommands, AddressesInTheTextAreLinkedOnce) {
    open(addresses_pdf());
    create_links_from_urls(app);
    // The notice is read straight after the call with no frame between, which holds on the
    // synchronous path; a search on a worker would add its links in a later poll.
    EXPECT_EQ(app.notice.notice, "Created 3 links");
    EXPECT_EQ(links(), 3u);
    // Asserted, not just expected, because `back()` on an empty undo list is undefined.
    ASSERT_EQ(session().undo.size(), 1u);
    EXPECT_EQ(session().undo.back().label.text, "Create links");
    const std::string json = saved_json();
    EXPECT_EQ(count_of(json, R"("/Subtype":"/Link")"), 3u) << json;
    EXPECT_NE(json.find("https://one.example.org/a"), std::string::npos) << json;
    EXPECT_NE(json.find("mailto:someone@example.org"), std::string::npos) << json;

    create_links_from_urls(app);
    EXPECT_EQ(app.notice.notice, "No unlinked web addresses were found in the text");
    EXPECT_EQ(links(), 3u);
    EXPECT_EQ(session().undo.size(), 1u) << "no second step";
}

// The notice and the undo label each choose their wording by the count, so both are checked with a
// single address.
TEST_F(LinkCommands, OneAddressIsCountedInTheSingular) {
    open(render::fixtures::make_pdf({{"/MediaBox [0 0 400 300]", engine::testing::kHelvetica,
                                      "BT /F1 12 Tf 20 250 Td (https://example.org) Tj ET"}}));
    create_links_from_urls(app);
    EXPECT_EQ(app.notice.notice, "Created 1 link");
    EXPECT_EQ(session().undo.back().label.text, "Create link");
}

TEST_F(LinkCommands, RemoveAllLinksIsOneStepThatUndoBringsBack) {
    open(engine::testing::text_pages(1));
    // With no links the command returns before it applies an edit, which is why the undo list
    // stays empty.
    remove_links(app);
    EXPECT_EQ(app.notice.notice, "No links to remove");
    EXPECT_TRUE(session().undo.empty()) << "no step without links";

    // Without this the new tab would come second and index 0 would still be the document without
    // links.
    frames.app.documents.tabs.clear();
    open(addresses_pdf());
    create_links_from_urls(app);
    ASSERT_EQ(links(), 3u);
    remove_links(app);
    EXPECT_EQ(app.notice.notice, "Removed 3 links") << "counted before the removal";
    EXPECT_EQ(links(), 0u);
    // The saved file is checked besides the session's list, so links that were merely hidden from
    // the list would be noticed.
    EXPECT_EQ(count_of(saved_json(), R"("/Subtype":"/Link")"), 0u);
    // A single undo has to bring back all three, in the session and in the file saved from it.
    undo(app);
    EXPECT_EQ(links(), 3u);
    EXPECT_EQ(count_of(saved_json(), R"("/Subtype":"/Link")"), 3u);
}

}  // namespace
}  // namespace ts::ui
