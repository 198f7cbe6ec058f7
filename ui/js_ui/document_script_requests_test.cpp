/*
 * Hands made-up script effects to handle_document_script_requests and reads what they leave in the
 * app: console lines, the notice, the tab's view, the pending link and the requested dialog. The
 * effects are four lists in the order messages, console lines, requests, errors, so a value's
 * place decides what it is. Each case starts from a fresh TwoDocumentApp, with its first tab
 * active on page 0, because notices, history and dialogs would otherwise carry over from the case
 * before.
 */
#include "ui/js_ui/document_script_requests.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/js_ui/testing/two_document_app.hpp"
#include "ui/testing/sample_pdf_files.hpp"

namespace ts::ui {
namespace {

using testing::TwoDocumentApp;

using engine::ScriptEffects;
using engine::ScriptRequest;

// Each row gives the effects of one call and a check of the state after it. An empty prepare means
// the fresh app will do as it is.
TEST(ScriptRequests, WhatTheInterfaceDoesWithEachEffect) {
    struct Case {
        const char* name;
        std::function<void(TwoDocumentApp&)> prepare;
        ScriptEffects effects;
        std::function<void(TwoDocumentApp&)> check;
    };
    const auto go = [](std::uint64_t page) { return ScriptRequest{ScriptRequest::GoToPage{page}}; };
    const auto submit = [](std::string url) {
        return ScriptRequest{ScriptRequest::SubmitForm{std::move(url)}};
    };
    const Case cases[] = {
        {"console lines, then errors",
         {},
         {{}, {"one", "two"}, {}, {"bad"}},
         [](TwoDocumentApp& s) {
             EXPECT_EQ(s.app.dialogs.console_log,
                       (std::vector<std::string>{"one", "two", "Error: bad"}));
             // A script's error goes to the console only and raises no notice.
             EXPECT_TRUE(!s.app.notice.notice);
         }},
        {"the last message wins",
         {},
         {{"first", "last"}, {}, {}, {}},
         [](TwoDocumentApp& s) { EXPECT_EQ(s.app.notice.notice, "last"); }},
        {"GoToPage 0 on page 0 scrolls without history",
         {},
         {{}, {}, {go(0)}, {}},
         [](TwoDocumentApp& s) {
             // The view is already on page 0, so Back gets no entry that would lead to the same
             // page; the scroll request is set all the same.
             EXPECT_TRUE(s.tab_a().view.back_history.empty());
             EXPECT_EQ(s.tab_a().view.scroll_request, (ScrollRequest{0, 0}));
         }},
        {"GoToPage past the end goes to the last page",
         {},
         {{}, {}, {go(500)}, {}},
         [](TwoDocumentApp& s) {
             // Pages count from 0 and the document has ten, so 500 is held to 9. The page left
             // behind, 0, becomes the history's one entry.
             EXPECT_EQ(s.tab_a().view.current_page, 9u);
             EXPECT_EQ(s.tab_a().view.back_history, (std::vector<std::uint64_t>{0}));
         }},
        {"a full history drops its oldest entry",
         [](TwoDocumentApp& s) {
             // The history is filled with one 3 followed by 199 sevens. Going from page 0 to page
             // 4 adds 0 at the back and drops the 3, so the size stays 200 with a 7 in front. The
             // forward entry and the pending position are set only so that their clearing can be
             // seen.
             s.tab_a().view.back_history.assign(200, 7);
             s.tab_a().view.back_history.front() = 3;
             s.tab_a().view.forward_history = {5};
             s.tab_a().view.pending_position = PagePosition{2, 0.5f, 0.5f, {}};
         },
         {{}, {}, {go(4)}, {}},
         [](TwoDocumentApp& s) {
             const ViewState& view = s.tab_a().view;
             ASSERT_EQ(view.back_history.size(), 200u);
             EXPECT_EQ(view.back_history.front(), 7u);
             EXPECT_EQ(view.back_history.back(), 0u);
             EXPECT_TRUE(view.forward_history.empty());
             EXPECT_FALSE(view.pending_position) << "other view requests are cleared";
             EXPECT_EQ(view.current_page, 4u);
         }},
        {"two submissions then a message: the message shows",
         {},
         {{"Thanks"}, {}, {submit("https://a.example/"), submit("https://b.example/")}, {}},
         [](TwoDocumentApp& s) { EXPECT_EQ(s.app.notice.notice, "Thanks"); }},
        {"a submission says nothing is sent",
         {},
         {{}, {}, {submit("https://a.example/")}, {}},
         [](TwoDocumentApp& s) {
             EXPECT_EQ(s.app.notice.notice,
                       "The form asks to be submitted to https://a.example/; Tessolan doesn't "
                       "send form data. Save the document to keep your entries.");
         }},
        {"an address goes through the address check",
         {},
         {{}, {}, {{ScriptRequest::OpenAddress{"https://example.org/"}}}, {}},
         [](TwoDocumentApp& s) {
             // The address is held for the user's answer, marked as coming from a script so that
             // the asker can be named. The assertion ends the check here if nothing is held, as
             // the next lines read through the optional.
             ASSERT_TRUE(s.app.requests.pending_external_link);
             EXPECT_EQ(s.app.requests.pending_external_link->address, "https://example.org/");
             EXPECT_EQ(s.app.requests.pending_external_link->who, LinkSource::Script);
         }},
        {"names, focus and beeps are passed over",
         {},
         {{},
          {},
          {{ScriptRequest::NameList{{"x"}}},
           {ScriptRequest::SetFocus{"f"}},
           {ScriptRequest::Beep{}}},
          {}},
         [](TwoDocumentApp& s) {
             EXPECT_TRUE(!s.app.notice.notice);
             EXPECT_TRUE(s.app.dialogs.console_log.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoDocumentApp s;
        if (c.prepare) c.prepare(s);
        handle_document_script_requests(s.app, s.a, c.effects);
        c.check(s);
    }
}

// A script's Save only tells whether Save As can be used: no file dialog
// starts, even with an answer ready for one.
TEST(ScriptRequests, SaveTellsWhetherSaveAsCanBeUsedWithoutRunningIt) {
    struct Case {
        const char* name;
        bool tab_active;
        const char* notice;
    };
    const Case cases[] = {
        {"a document is shown", true, "`file.save_as` is available"},
        {"the Home page is shown", false, "Open a document first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoDocumentApp s;
        // Only the active tab is cleared. Document a keeps its tab and session, so the answer has
        // to follow from what is shown and not from which document asked.
        if (!c.tab_active) s.app.documents.active_tab.reset();
        s.app.transfers.preset_file_answer = std::vector<std::string>{"/copy.pdf"};
        handle_document_script_requests(s.app, s.a, {{}, {}, {{ScriptRequest::Save{}}}, {}});
        EXPECT_EQ(s.app.notice.notice, c.notice);
        EXPECT_FALSE(s.app.transfers.file_lists->file_dialog_open) << "no Save As dialog";
        EXPECT_FALSE(s.app.requests.open_requested) << "no Open dialog either";
    }
}

// The id 999 belongs to neither document. The message and the console line need no tab and still
// arrive, while GoToPage and Print are passed over: the first tab stays on page 0 and stays
// active.
TEST(ScriptRequests, RequestsOfADocumentWithoutATab) {
    TwoDocumentApp s;
    handle_document_script_requests(
        s.app, 999,
        {{"shown"}, {"line"}, {{ScriptRequest::GoToPage{3}}, {ScriptRequest::Print{}}}, {}});
    EXPECT_EQ(s.tab_a().view.current_page, 0u) << "no tab to move";
    EXPECT_EQ(s.app.documents.active_tab, 0u) << "nothing to print";
    EXPECT_EQ(s.app.dialogs.console_log, (std::vector<std::string>{"line"}));
    EXPECT_EQ(s.app.notice.notice, "shown");
}

// Document b asks while a's tab, index 0, is active. Without the switch to index 1 the dialog
// would be working on document a.
TEST(ScriptRequests, PrintShowsTheRequestingDocumentFirst) {
    TwoDocumentApp s;
    ASSERT_EQ(s.app.documents.active_tab, 0u);
    handle_document_script_requests(s.app, s.b, {{}, {}, {{ScriptRequest::Print{}}}, {}});
    EXPECT_EQ(s.app.documents.active_tab, 1u) << "the Print dialog works on the active tab";
    ASSERT_TRUE(s.app.requests.dialog);
    EXPECT_EQ(s.app.requests.dialog->kind, Dialog::Print);
}

// The notice follows from the session's scripts_off flag and not from the effects, which are empty
// in both calls. Showing it also clears the tab's notice_hidden.
TEST(ScriptRequests, TheTimeOutNoticeShowsOncePerTab) {
    TwoDocumentApp s;
    session_of(s.app.documents, s.a)->scripts_off = true;
    s.tab_a().notice_hidden = true;
    handle_document_script_requests(s.app, s.a, {});
    EXPECT_EQ(s.app.notice.notice,
              "This form's scripts are turned off because one ran too long. Reopen the document "
              "to run them again.");
    EXPECT_FALSE(s.tab_a().notice_hidden);
    // Cleared by hand so that a second notice would be noticed: the notice must stay away even
    // when none is showing any more.
    s.app.notice.notice.reset();
    handle_document_script_requests(s.app, s.a, {});
    EXPECT_TRUE(!s.app.notice.notice) << "not again for the same tab";
}

}  // namespace
}  // namespace ts::ui
