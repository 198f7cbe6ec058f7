// The Combine view in real frames of the program: the empty state, the
// blocker, the summary, the unlock and unreadable-file prompts, and a whole
// combine read back with qpdf and pdftotext.
#include "ui/combine_ui/combine_view.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <chrono>
#include <thread>

#include "ui/app/main_area.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/combine_ui/combine_actions.hpp"
#include "ui/combine_ui/combine_adding.hpp"
#include "ui/combine_ui/combine_job.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/combine_prompts.hpp"
#include "ui/combine_ui/combine_summary.hpp"
#include "ui/combine_ui/page_choice.hpp"
#include "ui/combine_ui/testing/combine_pdfs.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/testing/worker_gate.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {
namespace {

using testing::lettered_pdf;
using testing::qpdf_made;
using testing::read_back;
using testing::shared_text;

// Makes an input out of bytes already in memory, so the entry doesn't come from a file on disk.
// The bytes needn't be a PDF: tests pass plain text here to get an entry that can't be read.
CombineInput named_file(std::string name, const std::string& bytes) {
    return {CombineFromFile{}, std::move(name), std::nullopt, shared_text(bytes), std::nullopt};
}

// Dear ImGui builds a child window's name from its parent's name, its own and an id, so the search
// goes by a part of the name, such as "/combine-view_". Windows stay in the context after they
// stop being drawn; the Active check passes over those. The pointer belongs to the context, and it
// is null when no window fits.
const ImGuiWindow* window_named(std::string_view part) {
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (window->Active && std::string_view(window->Name).find(part) != std::string_view::npos)
            return window;
    }
    return nullptr;
}

// Gives each test a started program with the Combine tab open. Tests change the state in `app`
// directly or through the pointer and keys, run a frame, then look at `app` again or at the text
// that frame drew.
struct CombineView : ::testing::Test {
    AppFrames frames;
    // Refers into `frames`, so it has to stay declared after it.
    App& app = frames.app;
    // The view's text from the latest draw_view; each view frame replaces it.
    std::string logged;

    CombineView() {
        frames.start();
        show_combine_tab(app.documents);
        // Work is done without a worker by default, so a test needn't wait for it. Tests about the
        // worker turn this off again once they have set up their files.
        app.synchronous_work = true;
    }
    // The entries are in the list when this returns, so tests can index combine_files straight
    // away. One call makes one undo step however many inputs it gets, which the tests that count
    // steps rely on.
    void add(std::vector<CombineInput> inputs) {
        add_combine_files(app.combine, app.documents, app.notice, std::move(inputs), {});
    }
    // The program's frame logic, and the view in a window of its own, so
    // that its texts can be read back.
    void draw_view(ShellContext& context) {
        // Runs before the scope is built below, so the panel is drawn from the state the logic
        // leaves behind.
        frame_logic(app, context);
        // Filling the display from its top left corner keeps the view on screen, where the pointer
        // positions worked out by the tests can reach it.
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("combine-test", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        logged = logged_text([&] {
            // A successful combine closes the Combine tab and makes the result's tab active. The
            // panel is then left out, and `logged` holds none of its text.
            if (combine_view_shown(app.documents))
                show_combine_panel(combine_scope(area_scope(app), main_area_parts(app)));
        });
        ImGui::End();
    }
    void frame() {
        frames.shell.frame([this](ShellContext& context) { draw_view(context); });
    }
    // Searches the last view frame only, so a test that changes the state has to run frame()
    // before asking.
    bool shows(std::string_view text) const { return logged.find(text) != std::string::npos; }
    // A prompt's body drawn alone in a window, read back as text: the
    // prompt windows end the log of the frame they are drawn in.
    template <typename Body>
    std::string body_text(Body&& body) {
        // This frame doesn't go through draw_view, so `logged` keeps the text of the last view
        // frame, and the view's own windows aren't drawn in it.
        std::string text;
        frames.shell.frame([&](ShellContext&) {
            ImGui::Begin("combine-prompt-body", nullptr, ImGuiWindowFlags_NoSavedSettings);
            text = logged_text(body);
            ImGui::End();
        });
        return text;
    }
    // Needs an open unlock prompt, as the optional is read unchecked. The body works on a copy and
    // its two answers are dropped, so reading the text can't change the real prompt or close it.
    std::string unlock_text() {
        UnlockPrompt prompt = *app.combine.unlock_prompt;
        return body_text([&] {
            bool unlock = false, cancel = false;
            unlock_prompt_body(unlock_prompt_text(app.combine, prompt), light_palette(), prompt,
                               unlock, cancel);
        });
    }
    // The Combine button sits at the right end of the heading row.
    ImVec2 combine_button() {
        ImVec2 centre;
        // The view is drawn first in the same frame, so that its window is active and placed when
        // it is looked up. If the view isn't there, the centre stays at (0, 0).
        frames.shell.frame([&](ShellContext& context) {
            draw_view(context);
            const ImGuiWindow* view = window_named("/combine-view_");
            // Worked out from the right edge: a label 54 wide makes a button 100 wide, whose
            // centre lies 28 + 50 = 78 left of the view's right edge and 20 + 15 = 35 below its
            // top. When the heading's layout changes these numbers have to follow, or the clicks
            // miss the button.
            const float width = text_size({12.5f, FontFamily::Medium}, "Combine").x + 46.0f;
            if (view)
                centre = ImVec2(view->Pos.x + view->Size.x - 28.0f - width / 2.0f,
                                view->Pos.y + 20.0f + 15.0f);
        });
        return centre;
    }
    // The two frames let the program take the click and then draw what came of it. The pointer is
    // put on the same place again for the second one.
    void click(ImVec2 at) {
        frames.shell.click(at);
        frame();
        frames.shell.move_pointer(at);
        frame();
    }
};

TEST_F(CombineView, EmptyListShowsTheEmptyStateAndNoSummary) {
    frame();
    EXPECT_TRUE(shows("Combine files"));
    EXPECT_TRUE(shows("Add the files to combine"));
    EXPECT_TRUE(shows("Drop PDFs, images, text files or folders here, or choose them."));
    // The summary joins its parts with this dot and the empty state's texts don't use it, so
    // finding none shows that the line isn't drawn.
    EXPECT_FALSE(shows(" \u00b7 ")) << "no summary line for an empty list";
    app.user_settings.combine_view = 1;
    frame();
    EXPECT_TRUE(shows("Add the files to combine")) << "in list view too";
    EXPECT_TRUE(shows("Files are combined from top to bottom."));
}

TEST_F(CombineView, SummaryCountsFilesPagesBytesAndAttention) {
    // One file of each kind the summary tells apart: a usable one, one whose range will be wrong,
    // and a locked one. qpdf's --encrypt takes the user password, the owner password and the key
    // length, so "u" would open c.pdf.
    add({named_file("a.pdf", lettered_pdf('A', 3)), named_file("b.pdf", lettered_pdf('B', 1)),
         named_file("c.pdf", qpdf_made(lettered_pdf('C', 1), "--encrypt u o 256 --"))});
    // b.pdf has a single page, so page 7 selects nothing. The page count is then 3 + 0 + 0 = 3,
    // and b.pdf and c.pdf are the two files that need attention.
    app.combine.combine_files[1].page_range = "7";
    frame();
    EXPECT_FALSE(shows("Add the files to combine"));
    // The expected line comes from the same function as the view's, because its size part depends
    // on the bytes the PDFs happen to have. The part that is known beforehand is checked by itself
    // below.
    std::vector<PageSelection> selections;
    for (CombineEntry& entry : app.combine.combine_files)
        selections.push_back(page_selection(entry));
    const CombineSummary summary = combine_summary(app.combine.combine_files, selections);
    // B's range takes nothing and the locked file shows no pages yet.
    EXPECT_TRUE(summary.text.starts_with("3 files \u00b7 3 pages \u00b7 ")) << summary.text;
    EXPECT_EQ(summary.attention, 2u);
    EXPECT_TRUE(shows(summary.text)) << logged;
    EXPECT_TRUE(shows("2 files need attention"));
}

// Both entries hold the same 2048 bytes, but a copy counts neither as a file nor towards the size:
// 1 file and 2048 / 1024 = 2.0 KB, not 4.0. The pages are the 3 taken by the first entry; the
// second has an error for a selection, which adds no pages and counts once for attention.
TEST(CombineSummaryText, SizesAndCounts) {
    CombineEntry one;
    one.pdf_bytes = std::make_shared<const cos::Bytes>(2048, 0);
    one.page_count = 3;
    CombineEntry copy = one;  // a copy of the same file
    const CombineSummary summary =
        combine_summary({one, copy}, {PagesTaken{3, 0}, PageSelection(std::unexpected("bad"))});
    EXPECT_EQ(summary.text, "1 file \u00b7 3 pages \u00b7 2.0 KB");
    EXPECT_EQ(summary.attention, 1u);
}

// Works on hand-made entries and selections, without a frame or a real PDF. The two lists go
// together by position: the selection at index 1 is that of the file at index 1.
TEST(CombineBlocker, NamesTheFirstReasonInListOrder) {
    const auto entry = [](std::string name, std::uint64_t key, Protection protection,
                          std::optional<std::string> problem) {
        CombineEntry e;
        e.name = std::move(name);
        // Entries with the same render_key count as copies of one file, so each separate file here
        // gets a key of its own.
        e.id = e.render_key = key;
        e.protection = protection;
        e.problem = std::move(problem);
        e.page_count = 2;
        return e;
    };
    const CombineEntry ready_a = entry("a.pdf", 0, Protection::Open, std::nullopt);
    const CombineEntry ready_b = entry("b.pdf", 1, Protection::Open, std::nullopt);
    // Has the render_key of ready_a. That is why the pair still counts as one file, and the
    // blocker asks for at least two.
    const CombineEntry copy_a = ready_a;
    const CombineEntry unreadable = entry("c.pdf", 2, Protection::Open, "Can't be read: x");
    const CombineEntry locked = entry("d.pdf", 3, Protection::NeedsPassword, "Password-protected");
    const PagesTaken all{2, 0};
    const PageSelection bad = std::unexpected(std::string("No pages selected"));
    struct Case {
        const char* what;
        std::vector<CombineEntry> files;
        std::vector<PageSelection> selections;
        std::optional<std::string> blocker;
    };
    // An unreadable file blocks only while fewer than two readable files stand beside it; with
    // two, Combine can run and the user is asked about leaving it out. A locked file or a bad
    // range does block, and the last two cases swap their places to show that the position in the
    // list decides which is named, not the kind of trouble.
    const std::vector<Case> cases = {
        {"empty", {}, {}, "Add at least two files"},
        {"one file twice as copies", {ready_a, copy_a}, {all, all}, "Add at least two files"},
        {"two files", {ready_a, ready_b}, {all, all}, std::nullopt},
        {"one readable, one unreadable",
         {ready_a, unreadable},
         {all, all},
         "c.pdf can't be combined: Can't be read: x"},
        {"two readable, one unreadable",
         {ready_a, unreadable, ready_b},
         {all, all, all},
         std::nullopt},
        {"bad range before a lock",
         {ready_a, ready_b, locked},
         {all, bad, all},
         "Check the pages of b.pdf: No pages selected"},
        {"lock before a bad range",
         {ready_a, locked, ready_b},
         {all, all, bad},
         "d.pdf can't be combined: Password-protected"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combine_blocker(c.files, c.selections), c.blocker) << c.what;
    }
}

// What tells the two apart is render_key: a copy keeps the key of its original, while a file added
// again gets a new one though its content is equal.
TEST(CombineDuplicates, SameFileAddedTwiceIsFlaggedButCopiesAreNot) {
    CombineEntry a;
    a.name = "a.pdf";
    a.input_bytes = shared_text("same bytes");
    a.id = a.render_key = 0;
    CombineEntry again = a;
    // Equal content made a second time under key 1, so the pair has to be recognised by its bytes.
    // Both entries are flagged, the first as well as the later one.
    again.input_bytes = shared_text("same bytes");
    again.id = again.render_key = 1;
    // Only the id differs from the original, as for a copy made in the list: key 0 stays, and
    // neither entry is flagged.
    CombineEntry copy = a;
    copy.id = 2;
    CombineEntry other = a;
    // Ten characters, just like "same bytes", so equal length alone must not count as a duplicate.
    other.input_bytes = shared_text("other byte");
    other.id = other.render_key = 3;
    EXPECT_EQ(duplicate_entries({a, copy}), (std::vector<bool>{false, false}));
    EXPECT_EQ(duplicate_entries({a, again, other}), (std::vector<bool>{true, true, false}));
}

// Follows a whole combine from the button through the prompt to the finished PDF, which outside
// tools then read, so the result isn't judged by the code that wrote it.
TEST_F(CombineView, CombinesTheReadableFilesInListOrderAfterAsking) {
    add({named_file("A.pdf", lettered_pdf('A', 3)), named_file("B.pdf", lettered_pdf('B', 1)),
         named_file("C.pdf", "not a PDF at all")});
    // Out of order and with a gap on purpose: pages 3 and 1 of A and the one page of B make 3
    // pages, in the order A3, A1, B1, without A2.
    app.combine.combine_files[0].page_range = "3, 1";
    click(combine_button());
    // Two readable files are enough to combine, so the button isn't blocked by C.pdf; it opens the
    // prompt instead of starting.
    ASSERT_TRUE(app.combine.unreadable_prompt_open);
    const std::string prompt_text = body_text([&] {
        UnreadableChoice choice = UnreadableChoice::None;
        unreadable_prompt_body(light_palette(), unreadable_rows(app.combine), choice);
    });
    EXPECT_NE(prompt_text.find("Leave out files that can't be read?"), std::string::npos);
    EXPECT_NE(prompt_text.find("C.pdf"), std::string::npos);
    EXPECT_EQ(prompt_text.find("B.pdf"), std::string::npos);
    // body_text drew a frame without the view, so the view and its prompt are drawn again before
    // the prompt's place is measured.
    frame();
    ImRect prompt;
    frames.shell.frame([&](ShellContext& context) {
        draw_view(context);
        const ImGuiWindow* window = ImGui::FindWindowByName("combine-skip");
        ASSERT_TRUE(window);
        prompt = ImRect(window->Pos.x, window->Pos.y,
                        window->Pos.x + window->Size.x - window->WindowPadding.x,
                        window->Pos.y + window->Size.y - window->WindowPadding.y);
    });
    // "Combine the rest" is the primary button at the prompt's lower right.
    const float width = dialog_button_width("Combine the rest");
    // Half the button's width to the left of the prompt's inner lower right corner and 14 above
    // it, which lands in the middle of the button. The window's padding has already been taken off
    // the corner above.
    const ImVec2 rest(prompt.Max.x - width / 2.0f, prompt.Max.y - 14.0f);
    click(rest);
    frame();
    EXPECT_FALSE(app.combine.unreadable_prompt_open);
    EXPECT_EQ(app.notice.notice, "Combined 2 files");
    ASSERT_TRUE(app.documents.active_tab);
    // The result is opened as a document in the active tab; its session holds the bytes that are
    // checked below.
    const engine::Session* session =
        session_of(app.documents, app.documents.tabs[*app.documents.active_tab].document_id);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->file_name, "Combined.pdf");
    EXPECT_TRUE(app.combine.combine_files.empty()) << "the tool is emptied";
    EXPECT_FALSE(app.documents.combine_tab_open);

    const cos::Bytes& bytes = *session->render_source;
    EXPECT_TRUE(read_back(bytes, "qpdf --check").ok);
    EXPECT_EQ(read_back(bytes, "qpdf --show-npages").out, "3\n");
    const std::string text = read_back(bytes, "pdftotext -layout", "-").out;
    // lettered_pdf marks each page with its letter and number, so the places of these marks in the
    // extracted text give the page order.
    const std::size_t a3 = text.find("A3"), a1 = text.find("A1"), b1 = text.find("B1");
    // npos is the largest std::size_t, so a mark that wasn't found would pass as the later one in
    // the comparisons below. Each has to be found first.
    ASSERT_NE(a3, std::string::npos) << text;
    ASSERT_NE(a1, std::string::npos) << text;
    ASSERT_NE(b1, std::string::npos) << text;
    EXPECT_LT(a3, a1);
    EXPECT_LT(a1, b1);
    EXPECT_EQ(text.find("A2"), std::string::npos);
}

// Escape, or a click on the dimmed backdrop beside the prompt, is Cancel.
TEST_F(CombineView, TheUnreadableFilesPromptClosesOnEscapeOrABackdropClick) {
    frames.shell.use_glfw_key_map();
    add({named_file("A.pdf", lettered_pdf('A', 1)), named_file("B.pdf", lettered_pdf('B', 1)),
         named_file("C.pdf", "not a PDF at all")});
    for (const bool escape : {true, false}) {
        // Setting the flag opens the prompt without a click on Combine, so each turn of the loop
        // starts from the same state.
        app.combine.unreadable_prompt_open = true;
        frame();
        frame();
        ASSERT_TRUE(ImGui::FindWindowByName("combine-skip")) << escape;
        if (escape) {
            frames.shell.press_key(ImGuiKey_Escape);
            frame();
        } else {
            // A place in the very corner of the display, well away from the prompt.
            click(ImVec2(4.0f, 4.0f));
        }
        EXPECT_FALSE(app.combine.unreadable_prompt_open) << escape;
        EXPECT_EQ(app.combine.combine_files.size(), 3u) << "nothing combined " << escape;
        EXPECT_FALSE(app.combine.job) << escape;
    }
}

TEST_F(CombineView, AFailedOpenOfTheResultKeepsTheList) {
    add({named_file("A.pdf", lettered_pdf('A', 1)), named_file("B.pdf", lettered_pdf('B', 1))});
    combine_listed_files(app.combine, app.documents, app.notice, {}, true);
    // The opener passed here reports failure. The list and the tab may be given up only once the
    // result is open, otherwise the user would lose both the list and the result; the job itself
    // has ended either way.
    poll_combine_job(app.combine, area_scope(app), [](const AreaScope&, const std::string&, cos::SharedBytes,
                             const std::string&, std::function<void(const AreaScope&)>) {
        return false;
    });
    EXPECT_EQ(app.combine.combine_files.size(), 2u);
    EXPECT_TRUE(app.documents.combine_tab_open);
    EXPECT_FALSE(app.combine.job);
}

TEST_F(CombineView, AnEngineRefusalKeepsTheListAndSaysWhy) {
    add({named_file("A.pdf", lettered_pdf('A', 1)),
         named_file("L.pdf", qpdf_made(lettered_pdf('L', 1), "--encrypt u o 256 --"))});
    // Called directly, this goes past combine_blocker, which would have stopped at the locked
    // L.pdf. The refusal then comes from the combine itself, and its reason follows the fixed
    // start of the notice.
    combine_listed_files(app.combine, app.documents, app.notice, {}, true);
    poll_combine_job(app.combine, area_scope(app));
    EXPECT_TRUE(app.notice.notice->starts_with("Couldn't combine files: ")) << *app.notice.notice;
    EXPECT_EQ(app.combine.combine_files.size(), 2u);
}

// While the combine runs on its worker the list stays as it was handed
// over: what would change it is refused, and its controls are disabled.
TEST_F(CombineView, TheListCannotChangeWhileItIsCombined) {
    app.user_settings.combine_view = 1;
    add({named_file("A.pdf", lettered_pdf('A', 2)), named_file("B.pdf", lettered_pdf('B', 2))});
    // A separate call, so that there are two undo steps and undoing one takes away C.pdf alone.
    add({named_file("C.pdf", lettered_pdf('C', 2))});
    // With the first of three files selected, Move down has somewhere to go, so only the running
    // job can be what disables it.
    apply_combine_action(app.combine, CombineAction{combine_action::SelectFile{{}, 0}});
    const auto names = [&] {
        std::string text;
        for (const CombineEntry& entry : app.combine.combine_files) text += entry.name + " ";
        return text;
    };
    // Gives one flag for each widget of that role and label; an empty label fits any. Comparing
    // the whole vector also checks how many were found: a button that isn't drawn gives an empty
    // vector, which equals neither {true} nor {false}.
    const auto disabled = [&](WidgetRole role, std::string_view label) {
        frame();
        const testing::RecordedWidgets shown =
            testing::recorded_widgets(frames.shell.context().imgui(), [&] { frame(); });
        std::vector<bool> flags;
        for (const auto& [id, node] : shown.tree.nodes)
            if (node.role == role && (label.empty() || node.label == label))
                flags.push_back(node.disabled);
        return flags;
    };
    using namespace combine_action;
    const std::uint64_t first = app.combine.combine_files[0].id;
    // The turn with the job comes first. The second one, after the reset at the end of the first,
    // shows that the same controls come back.
    for (const bool running : {true, false}) {
        // A job whose result has not come: the frames wait for it.
        if (running) app.combine.job = CombineJob{3, std::make_shared<CombineJobSlot>()};
        EXPECT_EQ(disabled(WidgetRole::Button, "Move down"), std::vector<bool>{running});
        EXPECT_EQ(disabled(WidgetRole::Button, "Undo"), std::vector<bool>{running});
        // Parentheses make this three flags with the value of `running`, one for each file's box;
        // the braces above make a vector of one.
        EXPECT_EQ(disabled(WidgetRole::TextInput, ""), std::vector<bool>(3, running))
            << "the Pages boxes";
        if (!running) continue;
        // These go straight to the list, past the disabled controls, so it is the list's own
        // refusal that is tested.
        for (const CombineAction& action :
             {CombineAction{MoveDown{}}, CombineAction{Remove{}}, CombineAction{RemoveFile{first}},
              CombineAction{SortBy{CombineColumn::Size}}, CombineAction{DropOnFile{0, 2}},
              CombineAction{MoveFiles{first, app.combine.list_revision, 3}}})
            apply_combine_action(app.combine, action);
        add({named_file("D.pdf", lettered_pdf('D', 1))});
        EXPECT_EQ(app.notice.notice, "Couldn't add D.pdf: the files are being combined");
        step_combine_history(app.combine, nullptr, true);
        EXPECT_EQ(names(), "A.pdf B.pdf C.pdf ");
        // The two steps are those of the two additions: the selection made none, and neither the
        // refused changes nor the refused undo touched the history.
        EXPECT_EQ(app.combine.undo_steps.size(), 2u);
        app.combine.job.reset();
    }
    step_combine_history(app.combine, nullptr, true);
    EXPECT_EQ(names(), "A.pdf B.pdf ") << "once it has ended, undo works again";
}

TEST_F(CombineView, TheCombineRunsOnAWorkerWithAProgressBox) {
    app.synchronous_work = false;
    add({named_file("A.pdf", lettered_pdf('A', 2)), named_file("B.pdf", lettered_pdf('B', 2))});
    click(combine_button());
    // The worker may be done before this line is reached. Either the job is still there, or it has
    // ended and emptied the list; both are right.
    ASSERT_TRUE(app.combine.job || !app.combine.combine_files.size()) << logged;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The tab closes when the result has been opened, and it takes a frame to pick that result up,
    // so frames have to go on here. The deadline turns a stuck worker into a failed test instead
    // of an endless loop.
    while (app.documents.combine_tab_open && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frame();
    }
    EXPECT_EQ(app.notice.notice, "Combined 2 files");
    EXPECT_FALSE(app.combine.job);
}

// An expanded file whose page range no longer gives page cards is
// collapsed, and stays so once the range is mended.
TEST_F(CombineView, AnExpandedFileThatCanNoLongerShowItsPagesCollapses) {
    add({named_file("A.pdf", lettered_pdf('A', 3)), named_file("B.pdf", lettered_pdf('B', 1))});
    const std::uint64_t id = app.combine.combine_files[0].id;
    apply_combine_action(app.combine, CombineAction{combine_action::SetExpanded{id, true}});
    struct Case {
        const char* range;
        bool expanded;
    };
    // The cases share one entry and their order counts: "9" lies past A.pdf's three pages and
    // collapses it, and "1-2" is valid again but comes after that, so the file is still collapsed.
    for (const Case& c :
         std::vector<Case>{{"2-3", true}, {"1", true}, {"9", false}, {"1-2", false}}) {
        app.combine.combine_files[0].page_range = c.range;
        frame();
        EXPECT_EQ(app.combine.expanded_files.contains(id), c.expanded) << c.range;
    }
}

// A locked file's row offers a link named "Unlock…"; a click where the
// widget tree puts it asks for that file's password.
TEST_F(CombineView, TheUnlockLinkTellsTheWidgetTreeItsName) {
    app.user_settings.combine_view = 1;
    add({named_file("one.pdf", lettered_pdf('A', 1)),
         named_file("two.pdf", qpdf_made(lettered_pdf('B', 1), "--encrypt u o 256 --"))});
    frame();
    frame();
    const testing::RecordedWidgets shown =
        testing::recorded_widgets(frames.shell.context().imgui(), [&] { frame(); });
    // one.pdf is readable and must not offer the link, so exactly one is expected.
    const WidgetNode* link = shown.only(WidgetRole::Link, "Unlock…");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->clickable && link->focusable);
    // The pointer rests on the link for a frame before the click, so that the link is already
    // hovered when it comes.
    frames.shell.move_pointer(testing::centre_of(*link));
    frame();
    click(testing::centre_of(*link));
    ASSERT_TRUE(app.combine.unlock_prompt);
    // The prompt holds entry ids, not places in the list, so it still means the same files if the
    // list changes.
    EXPECT_EQ(app.combine.unlock_prompt->entry_ids,
              std::vector<std::uint64_t>{app.combine.combine_files[1].id});
}

TEST_F(CombineView, UnlockPromptTriesThePasswordAndSaysWhenItIsWrong) {
    frames.shell.use_glfw_key_map();
    add({named_file("one.pdf", qpdf_made(lettered_pdf('A', 1), "--encrypt u o 256 --")),
         named_file("two.pdf", lettered_pdf('B', 1))});
    open_unlock_prompt(app.combine, {0}, {200.0f, 200.0f});
    const std::string one = unlock_text();
    EXPECT_NE(one.find("Unlock one.pdf"), std::string::npos) << one;
    EXPECT_NE(one.find("Enter the password that opens it"), std::string::npos);
    // The line about trying one password on each file is for several files; the prompt for both
    // files at the end of this test has it.
    EXPECT_EQ(one.find("The same password is tried on each file."), std::string::npos);
    EXPECT_NE(one.find("The password is only used to read the file; it isn't saved."),
              std::string::npos);

    frame();  // the field takes the keyboard as the prompt opens
    frame();
    // Typed without clicking into the field first, so this also depends on the prompt having taken
    // the keyboard.
    ImGui::GetIO().AddInputCharactersUTF8("bad");
    frame();
    frames.shell.press_key(ImGuiKey_Enter);
    frame();
    ASSERT_TRUE(app.combine.unlock_prompt);
    EXPECT_EQ(app.combine.unlock_prompt->error, "Wrong password");
    EXPECT_EQ(app.combine.unlock_prompt->password, "bad") << "kept for correcting";
    EXPECT_NE(unlock_text().find("Wrong password"), std::string::npos);

    frames.shell.press_key(ImGuiKey_Escape);
    frame();
    EXPECT_FALSE(app.combine.unlock_prompt) << "Escape closes it";

    // A prompt opened anew starts with an empty field: "u" alone is typed and taken, although
    // "bad" stood in the earlier one.
    open_unlock_prompt(app.combine, {0}, {200.0f, 200.0f});
    frame();
    frame();
    ImGui::GetIO().AddInputCharactersUTF8("u");
    frame();
    frames.shell.press_key(ImGuiKey_Enter);
    frame();
    EXPECT_FALSE(app.combine.unlock_prompt) << "a taken password closes the prompt";
    EXPECT_TRUE(is_ready(app.combine.combine_files[0]));

    // Neither file is locked by now, yet the heading says 2: it counts the entries the prompt was
    // opened for, not those that still need a password.
    open_unlock_prompt(app.combine, {0, 1}, {200.0f, 200.0f});
    EXPECT_EQ(unlock_prompt_text(app.combine, *app.combine.unlock_prompt).heading,
              "Unlock 2 files");
    EXPECT_NE(unlock_text().find("The same password is tried on each file."), std::string::npos);
}

// With a window the password is tried on the tool's worker, held here at a
// gate: the frames go on, and the prompt's answer comes after the worker's.
struct CombineUnlockWorker : CombineView {
    // Shared with the hook set below, which keeps its own pointer, so the gate lives as long as
    // either of them.
    std::shared_ptr<WorkerGate> gate = std::make_shared<WorkerGate>();
    // A derived class's members are destroyed before its base's, so a worker still held when a
    // test ends early is let through before the program in the base is taken down. It must stay
    // declared after `gate`.
    ReleaseAtEnd release{*gate};
    std::size_t steps = 0;

    CombineUnlockWorker() {
        frames.shell.use_glfw_key_map();
        add({named_file("one.pdf", qpdf_made(lettered_pdf('A', 1), "--encrypt u o 256 --")),
             named_file("two.pdf", lettered_pdf('B', 1))});
        // Taken after the files are in, so the tests compare with a history that already has the
        // addition's step.
        steps = app.combine.undo_steps.size();
        app.synchronous_work = false;
        // Set once the files have been added and checked, so the first work to stop at the gate is
        // the password try.
        app.combine.before_check_batch = [gate = gate] { gate->pass(); };
        open_unlock_prompt(app.combine, {0}, {200.0f, 200.0f});
        frame();  // the field takes the keyboard as the prompt opens
        frame();
    }
    // Types the password and presses Enter; the worker takes the try.
    void enter(const char* password) {
        ImGui::GetIO().AddInputCharactersUTF8(password);
        frame();
        frames.shell.press_key(ImGuiKey_Enter);
        frame();
        // Waits until a thread arrives at the gate and gives that thread's id, or nothing when
        // none came within 30 seconds.
        const auto worker = gate->reached_by(std::chrono::seconds(30));
        ASSERT_TRUE(worker.has_value());
        EXPECT_NE(*worker, std::this_thread::get_id()) << "the interface thread tried it";
        // The worker is still held at the gate, so these frames show that the interface doesn't
        // wait for it.
        for (int i = 0; i < 3; ++i) frame();
        ASSERT_TRUE(app.combine.unlock_prompt);
        EXPECT_TRUE(app.combine.unlock_prompt->trying);
        EXPECT_NE(unlock_text().find("Checking files…"), std::string::npos);
        EXPECT_TRUE(is_locked(app.combine.combine_files[0])) << "nothing before the answer";
        EXPECT_EQ(app.combine.undo_steps.size(), steps);
    }
    // Frames as the shell asks for them, until `done`.
    template <typename Done>
    bool frames_until(Done done) {
        // The condition is checked before each frame, so nothing is drawn if it already holds. A
        // frame runs only when the shell asks for one; if the worker's answer didn't wake the
        // shell, the wait would run out and this would return false.
        while (!done()) {
            if (!frames.shell.wait_for_next_frame(std::chrono::seconds(30))) return false;
            frame();
        }
        return true;
    }
    // False also when the prompt is closed. Waiting for it to turn false therefore covers both
    // outcomes, and the test then checks whether the prompt is still there.
    bool trying() const { return app.combine.unlock_prompt && app.combine.unlock_prompt->trying; }
};

TEST_F(CombineUnlockWorker, AWrongPasswordKeepsThePromptWithItsMessage) {
    enter("bad");
    gate->release();
    ASSERT_TRUE(frames_until([&] { return !trying(); }));
    ASSERT_TRUE(app.combine.unlock_prompt);
    EXPECT_EQ(app.combine.unlock_prompt->error, "Wrong password");
    EXPECT_EQ(app.combine.unlock_prompt->password, "bad") << "kept for correcting";
    EXPECT_TRUE(is_locked(app.combine.combine_files[0]));
    EXPECT_EQ(app.combine.undo_steps.size(), steps) << "no step";
}

TEST_F(CombineUnlockWorker, ATakenPasswordUnlocksTheFileAsOneStep) {
    enter("u");
    gate->release();
    ASSERT_TRUE(frames_until([&] { return !trying(); }));
    EXPECT_FALSE(app.combine.unlock_prompt) << "a taken password closes the prompt";
    const CombineEntry& entry = app.combine.combine_files[0];
    EXPECT_TRUE(is_ready(entry));
    EXPECT_EQ(entry.password, "u");
    EXPECT_EQ(
        entry.notes,
        (std::vector<std::string>{"Unlocked: the combined file won't be password-protected"}));
    // Unlocking changes the entry's state, password and notes together, and one step covers them,
    // so the single undo below brings back the locked file.
    EXPECT_EQ(app.combine.undo_steps.size(), steps + 1);
    step_combine_history(app.combine, nullptr, true);
    EXPECT_TRUE(is_locked(app.combine.combine_files[0])) << "one undo locks it again";
}

TEST_F(CombineUnlockWorker, APromptClosedDuringTheTryStoresNothing) {
    enter("u");
    frames.shell.press_key(ImGuiKey_Escape);
    frame();
    EXPECT_FALSE(app.combine.unlock_prompt);
    // Released only after the prompt is gone, so the right password is found at a time when no
    // prompt waits for the answer.
    gate->release();
    // The worker takes its work in order: once a later addition is in, the
    // try has come back too.
    add_combine_files(app.combine, app.documents, app.notice,
                      {named_file("three.pdf", lettered_pdf('C', 1))}, combine_work(area_scope(app)));
    // The count of 3 below shows that the addition has arrived. The try's answer came before it
    // and was dropped, so the first file is still locked and has no password.
    ASSERT_TRUE(frames_until([&] { return !combine_files_checking(app.combine); }));
    ASSERT_EQ(app.combine.combine_files.size(), 3u);
    EXPECT_TRUE(is_locked(app.combine.combine_files[0]));
    EXPECT_FALSE(app.combine.combine_files[0].password);
    EXPECT_EQ(app.combine.undo_steps.size(), steps + 1) << "the addition's step only";
}

TEST(CombinePromptText, HintFollowsWhatTheFilesNeed) {
    CombineState combine;
    for (std::uint64_t i = 0; i < 3; ++i) {
        CombineEntry& entry = combine.combine_files.emplace_back();
        entry.name = "f" + std::to_string(i) + ".pdf";
        entry.id = entry.render_key = i;
        // Files 0 and 1 open but need the permissions password to be combined; file 2 can't be
        // opened at all without its password.
        entry.protection =
            i == 2 ? Protection::NeedsPassword : Protection::NeedsPermissionsPassword;
    }
    UnlockPrompt prompt{{0, 1}, {}, std::nullopt, {}, false, false};
    EXPECT_EQ(unlock_prompt_text(combine, prompt).hint,
              "Enter the permissions password to allow combining");
    // One file that needs a password to open is enough to change the hint for the whole group,
    // even with two that need only the permissions password.
    prompt.entry_ids = {0, 1, 2};
    const UnlockPromptText three = unlock_prompt_text(combine, prompt);
    EXPECT_EQ(three.hint, "Enter the password that opens it");
    EXPECT_EQ(three.heading, "Unlock 3 files");
    EXPECT_TRUE(three.several);
    // No entry has the id 9. Ids that aren't in the list are left out of the count, which gives 0
    // files here.
    prompt.entry_ids = {9};
    EXPECT_EQ(unlock_prompt_text(combine, prompt).heading, "Unlock 0 files");
}

TEST(CombineUnreadableRows, OneRowPerFile) {
    CombineState combine;
    for (std::uint64_t i = 0; i < 10; ++i) {
        CombineEntry& entry = combine.combine_files.emplace_back();
        entry.name = "f" + std::to_string(i) + ".pdf";
        entry.id = i;
        entry.render_key = i == 9 ? 8 : i;  // the last is a copy of the one before
        entry.problem = "Can't be read: x";
    }
    // Ten entries with the nine render keys 0 to 8 make nine rows: the last two have different ids
    // but share key 8, so the file is listed once.
    EXPECT_EQ(unreadable_rows(combine).size(), 9u);
}

}  // namespace
}  // namespace ts::ui
