// Following links that leave the document: the address check and its two
// refusals, one waiting request at a time, the answers, and linked PDFs
// resolved beside the document that holds the link.
#include <gtest/gtest.h>

#include "ui/dialogs/link_prompts.hpp"
#include "ui/files/linked_pdf.hpp"
#include "ui/links/document_address.hpp"
#include "ui/shell/fake_shell.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using testing::take_results_until;
using testing::write_pdf;

struct LinkFollowing : ::testing::Test {
    FakeShell shell;
    App app = default_app();
    TestFolder folder;
    void SetUp() override { app.gui_context = shell.context().shared_from_this(); }

    // A tab for a document stored at `path`, without opening it.
    const DocumentTab& tab_for(const std::string& path) {
        const DocumentId id =
            engine::add_session(app.documents.engine, testing::session_with(path));
        app.documents.tabs.push_back(new_tab(id, {}, app.documents.default_view));
        app.documents.active_tab = app.documents.tabs.size() - 1;
        return app.documents.tabs.back();
    }
    std::string notice() const { return app.notice.notice.value_or(""); }
};

constexpr std::string_view kLong =
    " in this document tried to open an address Tessolan won't open: ";
constexpr std::string_view kWhichOpen =
    ". Only web (http, https) and email (mailto) links open from documents.";

TEST_F(LinkFollowing, RefusedAddressesSayWhoAskedAndWhy) {
    struct Case {
        std::string address;
        LinkSource who;
        bool names_kinds;     // the long template
        std::string_view in;  // a part of {e}
    } cases[] = {
        {"", LinkSource::Link, true, ""},
        {"https://example.org/" + std::string(2049, 'a'), LinkSource::Link, true, ""},
        {"javascript:alert(1)", LinkSource::Button, true, "javascript"},
        {"file:///etc/passwd", LinkSource::Script, true, "file"},
        {"ftp://example.org/x", LinkSource::Link, true, "ftp"},
        {"https://exa\u200Bmple.org", LinkSource::Link, true, ""},
        {"mailto:a@example.org?attach=/etc/passwd", LinkSource::Link, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.substr(0, 40));
        app.notice.notice.reset();
        check_document_address(app.requests, app.notice, c.address, c.who);
        EXPECT_FALSE(app.requests.pending_external_link);
        const std::string text = notice();
        EXPECT_EQ(text.rfind(std::string(who_asks(c.who)) + std::string(kLong), 0), 0u) << text;
        EXPECT_EQ(text.ends_with(kWhichOpen), c.names_kinds) << text;
        if (!c.names_kinds) {
            EXPECT_TRUE(text.ends_with(".")) << text;
        }
        EXPECT_NE(text.find(c.in), std::string::npos) << text;
    }
}

TEST_F(LinkFollowing, OneRequestWaitsAtATimeAndAcceptingOpensNothing) {
    const DocumentTab& tab = tab_for((folder.path() / "a.pdf").string());
    check_document_address(app.requests, app.notice, "  https://example.org/a  ", LinkSource::Link);
    ASSERT_TRUE(app.requests.pending_external_link);
    EXPECT_EQ(app.requests.pending_external_link->address, "https://example.org/a") << "trimmed";
    // A second request in the same frame, of either kind, is dropped unseen.
    check_document_address(app.requests, app.notice, "mailto:x@example.org", LinkSource::Script);
    follow_file_link(area_scope(app), tab, {"/elsewhere/b.pdf", {}});
    EXPECT_EQ(app.requests.pending_external_link->address, "https://example.org/a");
    EXPECT_FALSE(app.requests.pending_linked_pdf);
    EXPECT_FALSE(app.notice.notice);

    answer_external_link_prompt(app.requests, app.notice, PromptChoice::Decline);
    EXPECT_FALSE(app.requests.pending_external_link);
    EXPECT_FALSE(app.notice.notice) << "declining shows nothing";
    check_document_address(app.requests, app.notice, "MAILTO:x@example.org", LinkSource::Button);
    answer_external_link_prompt(app.requests, app.notice, PromptChoice::Accept);
    EXPECT_EQ(notice(), "External links are disabled in Tessolan Local");
    EXPECT_TRUE(app.opening.pending_opens.empty());
    EXPECT_EQ(app.documents.tabs.size(), 1u);
}

TEST_F(LinkFollowing, AnAbsoluteLinkAsksFirstAndIsDroppedWhenItsSourceClosed) {
    const std::string target = write_pdf(folder.path() / "b.pdf", 3);
    const DocumentTab& tab = tab_for("/somewhere/else/a.pdf");
    const DocumentId source = tab.document_id;
    follow_file_link(area_scope(app), tab, {target, LinkAction::FilePage{1}});
    ASSERT_TRUE(app.requests.pending_linked_pdf);
    EXPECT_EQ(app.requests.pending_linked_pdf->path, target);
    EXPECT_EQ(app.requests.pending_linked_pdf->source, source);
    EXPECT_TRUE(app.opening.pending_opens.empty()) << "nothing opens before the answer";
    check_document_address(app.requests, app.notice, "https://example.org", LinkSource::Link);
    EXPECT_FALSE(app.requests.pending_external_link) << "a linked PDF waits already";

    engine::close_session(app.documents.engine, source);
    answer_linked_pdf_prompt(area_scope(app), PromptChoice::Accept);
    EXPECT_FALSE(app.requests.pending_linked_pdf);
    EXPECT_TRUE(app.opening.pending_opens.empty()) << "its source is gone";
}

TEST_F(LinkFollowing, ARelativeLinkOpensBesideItsDocumentAtTheDestination) {
    write_pdf(folder.path() / "b.pdf", 3);
    const DocumentTab& tab = tab_for((folder.path() / "a.pdf").string());
    follow_file_link(area_scope(app), tab, {"b.pdf", LinkAction::FilePage{2}});
    EXPECT_FALSE(app.requests.pending_linked_pdf) << "no question for a file beside the document";
    ASSERT_TRUE(take_results_until(app, [&] { return app.documents.tabs.size() == 2; }));
    EXPECT_EQ(testing::active_file_name(app), "b.pdf");
    EXPECT_EQ(app.documents.tabs.back().view.current_page, 2u);

    // A file name that is not UTF-8 opens by its bytes.
    const std::string odd = write_pdf(folder.path() / "c\xff.pdf", 1);
    follow_file_link(area_scope(app), app.documents.tabs[0], {"c\xff.pdf", {}});
    ASSERT_TRUE(take_results_until(
        app, [&] { return app.documents.tabs.size() == 3 || app.notice.notice; }));
    ASSERT_EQ(app.documents.tabs.size(), 3u) << notice();
    EXPECT_EQ(testing::active_file_name(app), "c\xEF\xBF\xBD.pdf") << "only the name is lossy";

    app.notice.notice.reset();
    follow_file_link(area_scope(app), app.documents.tabs[0], {"missing.pdf", {}});
    ASSERT_TRUE(take_results_until(app, [&] { return app.notice.notice.has_value(); }));
    EXPECT_EQ(notice().rfind("Couldn't follow linked PDF: ", 0), 0u) << notice();
    EXPECT_EQ(app.documents.tabs.size(), 3u);

    for (const char* spec : {"\\\\server\\share\\b.pdf", "https://example.org/b.pdf", " "}) {
        app.notice.notice.reset();
        follow_file_link(area_scope(app), app.documents.tabs[0], {spec, {}});
        EXPECT_EQ(notice().rfind("Couldn't follow linked PDF: ", 0), 0u)
            << spec << ": " << notice();
    }
}

TEST_F(LinkFollowing, ColonsAreOrdinaryInLinkedFileNames) {
    std::filesystem::create_directories(folder.path() / "Meeting 10:30");
    write_pdf(folder.path() / "Meeting 10:30" / "notes.pdf", 1);
    const DocumentTab& tab = tab_for((folder.path() / "a.pdf").string());
    follow_file_link(area_scope(app), tab, {"Meeting 10:30/notes.pdf", {}});
    ASSERT_TRUE(take_results_until(
        app, [&] { return app.documents.tabs.size() == 2 || app.notice.notice; }));
    EXPECT_EQ(testing::active_file_name(app), "notes.pdf") << notice();
}

}  // namespace
}  // namespace ts::ui
