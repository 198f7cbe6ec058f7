#include "ui/js_ui/script_requests.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <thread>

#include "cos/testing/pdf_builder.hpp"
#include "engine/field_detection_job.hpp"
#include "engine/open_session.hpp"
#include "ui/app/app.hpp"
#include "ui/app/tab_list.hpp"
#include "ui/editing/running_edit.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/documents.hpp"

namespace ts::ui {
namespace {

using engine::ScriptEffects;
using engine::ScriptRequest;

// An App with a tab per document ("a.pdf" of `pages` pages, then "b.pdf"),
// the first one active.
struct ScriptApp {
    explicit ScriptApp(std::size_t pages = 10) {
        a = *add_document_tab(app, "a.pdf", "/a.pdf", 0, testing::session_with("/a.pdf", pages),
                              true);
        b = *add_document_tab(app, "b.pdf", "/b.pdf", 0, testing::session_with("/b.pdf"), false);
    }
    App app = default_app();
    engine::DocumentId a = 0;
    engine::DocumentId b = 0;
    DocumentTab& tab_a() { return app.documents.tabs[0]; }
};

TEST(ScriptRequests, WhatTheInterfaceDoesWithEachEffect) {
    struct Case {
        const char* name;
        std::function<void(ScriptApp&)> prepare;
        ScriptEffects effects;
        std::function<void(ScriptApp&)> check;
    };
    const auto go = [](std::uint64_t page) { return ScriptRequest{ScriptRequest::GoToPage{page}}; };
    const auto submit = [](std::string url) {
        return ScriptRequest{ScriptRequest::SubmitForm{std::move(url)}};
    };
    const Case cases[] = {
        {"console lines, then errors",
         {},
         {{}, {"one", "two"}, {}, {"bad"}},
         [](ScriptApp& s) {
             EXPECT_EQ(s.app.dialogs.console_log,
                       (std::vector<std::string>{"one", "two", "Error: bad"}));
             EXPECT_TRUE(!s.app.notice.notice);
         }},
        {"the last message wins",
         {},
         {{"first", "last"}, {}, {}, {}},
         [](ScriptApp& s) { EXPECT_EQ(s.app.notice.notice, "last"); }},
        {"GoToPage 0 on page 0 scrolls without history",
         {},
         {{}, {}, {go(0)}, {}},
         [](ScriptApp& s) {
             EXPECT_TRUE(s.tab_a().view.back_history.empty());
             EXPECT_EQ(s.tab_a().view.scroll_request, (ScrollRequest{0, 0}));
         }},
        {"GoToPage past the end goes to the last page",
         {},
         {{}, {}, {go(500)}, {}},
         [](ScriptApp& s) {
             EXPECT_EQ(s.tab_a().view.current_page, 9u);
             EXPECT_EQ(s.tab_a().view.back_history, (std::vector<std::uint64_t>{0}));
         }},
        {"a full history drops its oldest entry",
         [](ScriptApp& s) {
             s.tab_a().view.back_history.assign(200, 7);
             s.tab_a().view.back_history.front() = 3;
             s.tab_a().view.forward_history = {5};
             s.tab_a().view.pending_position = PagePosition{2, 0.5f, 0.5f, {}};
         },
         {{}, {}, {go(4)}, {}},
         [](ScriptApp& s) {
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
         [](ScriptApp& s) { EXPECT_EQ(s.app.notice.notice, "Thanks"); }},
        {"a submission says nothing is sent",
         {},
         {{}, {}, {submit("https://a.example/")}, {}},
         [](ScriptApp& s) {
             EXPECT_EQ(s.app.notice.notice,
                       "The form asks to be submitted to https://a.example/; Tessolan doesn't "
                       "send form data. Save the document to keep your entries.");
         }},
        {"an address goes through the address check",
         {},
         {{}, {}, {{ScriptRequest::OpenAddress{"https://example.org/"}}}, {}},
         [](ScriptApp& s) {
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
         [](ScriptApp& s) {
             EXPECT_TRUE(!s.app.notice.notice);
             EXPECT_TRUE(s.app.dialogs.console_log.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptApp s;
        if (c.prepare) c.prepare(s);
        handle_document_script_requests(s.app, s.a, c.effects);
        c.check(s);
    }
}

TEST(ScriptRequests, RequestsOfADocumentWithoutATab) {
    ScriptApp s;
    handle_document_script_requests(
        s.app, 999,
        {{"shown"}, {"line"}, {{ScriptRequest::GoToPage{3}}, {ScriptRequest::Print{}}}, {}});
    EXPECT_EQ(s.tab_a().view.current_page, 0u) << "no tab to move";
    EXPECT_EQ(s.app.documents.active_tab, 0u) << "nothing to print";
    EXPECT_EQ(s.app.dialogs.console_log, (std::vector<std::string>{"line"}));
    EXPECT_EQ(s.app.notice.notice, "shown");
}

TEST(ScriptRequests, PrintShowsTheRequestingDocumentFirst) {
    ScriptApp s;
    ASSERT_EQ(s.app.documents.active_tab, 0u);
    handle_document_script_requests(s.app, s.b, {{}, {}, {{ScriptRequest::Print{}}}, {}});
    EXPECT_EQ(s.app.documents.active_tab, 1u) << "the Print dialog works on the active tab";
}

TEST(ScriptRequests, TheTimeOutNoticeShowsOncePerTab) {
    ScriptApp s;
    session_of(s.app.documents, s.a)->scripts_off = true;
    s.tab_a().notice_hidden = true;
    handle_document_script_requests(s.app, s.a, {});
    EXPECT_EQ(s.app.notice.notice,
              "This form's scripts are turned off because one ran too long. Reopen the document "
              "to run them again.");
    EXPECT_FALSE(s.tab_a().notice_hidden);
    s.app.notice.notice.reset();
    handle_document_script_requests(s.app, s.a, {});
    EXPECT_TRUE(!s.app.notice.notice) << "not again for the same tab";
}

TEST(ScriptConsole, EchoesTheTrimmedInputAndAnswersScriptsAreOff) {
    for (const auto& [input, expected] :
         {std::pair<std::string, std::vector<std::string>>{"   ", {}},
          {" 1+1 ",
           {"> 1+1", "Error: JavaScript is turned off (Preferences \xE2\x96\xB8 JavaScript)"}}}) {
        ScriptApp s;
        s.app.dialogs.console_input = input;
        run_js_console_input(s.app.documents, s.app.dialogs.console_input,
                             s.app.dialogs.console_log);
        EXPECT_EQ(s.app.dialogs.console_log, expected) << '"' << input << '"';
        EXPECT_EQ(s.app.dialogs.console_input, input) << "the input stays";
    }
    App without_tabs = default_app();
    without_tabs.dialogs.console_input = "1";
    run_js_console_input(without_tabs.documents, without_tabs.dialogs.console_input,
                         without_tabs.dialogs.console_log);
    EXPECT_TRUE(without_tabs.dialogs.console_log.empty());
}

TEST(ScriptConsole, AFieldActionAnswersScriptsAreOff) {
    ScriptApp s;
    run_field_script_action(s.app, s.a, "total");
    EXPECT_EQ(s.app.notice.notice,
              "total: JavaScript is turned off (Preferences \xE2\x96\xB8 JavaScript)");
}

// A page of 200 by 100 drawing `boxes` empty 120 by 20 boxes, one above
// the other, and no text.
std::string boxed_page(int boxes) {
    std::string content;
    for (int i = 0; i < boxes; ++i) content += fmt::format("20 {} 120 20 re S\n", 8 + 30 * i);
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>");
    pdf.stream(4, "", content);
    const std::uint64_t xref = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.str();
}

TEST(FormDetection, NoticesForFoundAndMissingFields) {
    struct Case {
        int boxes;
        std::vector<std::string> fields;
        const char* notice;
    };
    const Case cases[] = {
        {1, {"Text1"}, "Detected 1 form field"},
        {3, {"Text1", "Text 2", "Text 3"}, "Detected 3 form fields"},
        {0, {}, "No form fields were detected"},
    };
    for (const Case& c : cases) {
        App app = default_app();
        const std::string bytes = boxed_page(c.boxes);
        auto session = engine::open_session_for_engine(
            app.documents.engine, "boxes.pdf", std::nullopt,
            cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())), std::nullopt, std::nullopt);
        ASSERT_TRUE(session) << c.notice;
        const auto id =
            add_document_tab(app, "boxes.pdf", std::nullopt, 0, std::move(*session), true);
        ASSERT_TRUE(id);
        detect_form_fields_command(app);
        EXPECT_EQ(app.notice.notice, c.notice);
        std::vector<std::string> names;
        for (const forms::FormField& field :
             *engine::find_session(app.documents.engine, *id)->form_fields) {
            names.push_back(field.name);
        }
        EXPECT_EQ(names, c.fields) << c.notice;
    }
    // A session without a document behind it can't take new fields.
    ScriptApp s;
    detect_form_fields_command(s.app);
    EXPECT_TRUE(s.app.notice.notice);
    EXPECT_NE(s.app.notice.notice, "No form fields were detected");
}

// Detection runs on the edit worker: the frames go on while it runs, its
// progress box shows, Escape cancels it with the document as it was; let
// run, it creates the fields as one step and tells how many.
TEST(FormDetection, RunsOffTheFramesAndCancelLeavesTheDocument) {
    using namespace std::chrono_literals;
    AppFrames frames;
    const std::string bytes = boxed_page(3);
    auto opened = engine::open_session_for_engine(
        frames.app.documents.engine, "boxes.pdf", std::nullopt,
        cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())), std::nullopt, std::nullopt);
    ASSERT_TRUE(opened);
    const auto id =
        add_document_tab(frames.app, "boxes.pdf", std::nullopt, 0, std::move(*opened), true);
    ASSERT_TRUE(id);
    frames.start();
    frames.app.editing.edit_frame_wait = 10ms;
    std::latch held{1};
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // Held on its worker; run on the frames' own thread it would freeze them,
    // so there it is only noted.
    const std::thread::id frames_thread = std::this_thread::get_id();
    std::atomic<bool> ran_in_frame{false};
    frames.app.documents.engine.edit_run_hook = [&held, &ran_in_frame, released, frames_thread] {
        if (std::this_thread::get_id() == frames_thread) {
            ran_in_frame = true;
            return;
        }
        held.count_down();
        released.wait();
    };
    const auto session = [&]() -> const engine::Session& {
        return *engine::find_session(frames.app.documents.engine, *id);
    };
    // One frame; whether the progress box showed in it.
    const auto frame = [&] { return frames.frame_showing_progress(); };
    const auto frames_until = [&](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            frame();
        }
        return false;
    };

    detect_form_fields_command(frames.app);
    ASSERT_FALSE(ran_in_frame) << "detection ran inside the frame";
    held.wait();
    ASSERT_TRUE(frames.app.editing.running_edit);
    EXPECT_EQ(frames.app.editing.running_edit->label.text, "Detect form fields");
    ASSERT_TRUE(frames_until([&] { return frame(); }));
    frames.shell.press_key(ImGuiKey_Escape);
    ASSERT_TRUE(frames_until([&] { return !frames.app.editing.running_edit; }));
    EXPECT_EQ(frames.app.notice.notice,
              "Detect form fields was cancelled; the document is unchanged");
    release.set_value();
    ASSERT_TRUE(frames_until([&] { return frames.app.editing.cancelled_edits.empty(); }));
    frame();
    EXPECT_TRUE(session().undo.empty());
    EXPECT_FALSE(session().dirty);
    EXPECT_TRUE(session().form_fields->empty());

    frames.app.documents.engine.edit_run_hook = {};
    detect_form_fields_command(frames.app);
    ASSERT_TRUE(frames_until([&] { return !frames.app.editing.running_edit; }));
    EXPECT_EQ(frames.app.notice.notice, "Detected 3 form fields");
    ASSERT_EQ(session().undo.size(), 1u);
    EXPECT_EQ(session().undo.back().label.text, "Detect form fields");
    EXPECT_EQ(session().form_fields->size(), 3u);
}

}  // namespace
}  // namespace ts::ui
