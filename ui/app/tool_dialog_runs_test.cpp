// The tool dialogs whose answer starts an area's run, in the composed
// program's frames: the primary button starts the run and it finishes as
// the user sees it; Cancel starts nothing at all.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "create/image_export.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/dialogs/create_images_dialog.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/dialogs/rotate_dialog.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// One dialog's case. `name` only labels the trace, and `primary` is the untranslated label, which
// goes through tr before the button is looked up. `done` is asked again before each waiting frame,
// so it has to stay false until the run has really finished and must hold nothing that is true
// from the start.
struct Row {
    const char* name;
    std::string_view primary;  // the button that confirms
    // Opens the dialog as its command does.
    std::function<void(App&)> open;
    // What the run leaves once it has finished; `folder` is the folder
    // dialog's answer.
    std::function<bool(const App&, const fs::path& folder)> done;
};

// Anything a run leaves from its start on: a run under way, a file dialog,
// a file written, a new tab, an edit or a notice.
bool anything_began(const App& app, const fs::path& folder) {
    const engine::Session* session = tab_session(app.documents, 0);
    // The baseline is the state the test sets up: one tab, an empty undo list and an empty folder.
    // A missing session counts as a change, and testing it before `session->undo` keeps a null
    // pointer from being read.
    return app.documents.tabs.size() != 1 || !session || !session->undo.empty() ||
           app.comment_summary_runs.current || app.organize.extract_runs.current ||
           app.organize.split_runs.current || app.export_runs.tracked ||
           !app.transfers.image_pdf_jobs.empty() || app.transfers.file_lists->file_dialog_open ||
           !fs::is_empty(folder) || app.notice.notice;
}

std::vector<ReadFile> one_grey_image() {
    // Eight by six pixels at four bytes each is 192 bytes, all 200. Starting from std::size_t
    // keeps the whole product in that type.
    const cos::Bytes rgba(std::size_t{8} * 6 * 4, 200);
    return {ReadFile{"scan.png", create::write_rgba_png(8, 6, rgba).value()}};
}

// The notice is optional, and an empty optional never equals a string, so having no notice yet
// simply reads as not done.
bool notice_is(const App& app, const std::string& text) { return app.notice.notice == text; }

TEST(ToolDialogRuns, ThePrimaryButtonStartsTheRunAndCancelStartsNothing) {
    const Row rows[] = {
        {"comment summary", "Create PDF Comment Summary",
         [](App& app) {
             app.requests.dialog = DialogKind{Dialog::SummarizeComments, 0};
         },
         [](const App& app, const fs::path&) {
             // The open document plus the new summary make two tabs.
             return notice_is(app, "Created a comment summary") && app.documents.tabs.size() == 2;
         }},
        {"extract pages", "Extract",
         [](App& app) { open_extract_pages_dialog(app.documents, app.dialogs, app.requests); },
         [](const App& app, const fs::path&) {
             return notice_is(app, "Extracted 1 page") && app.documents.tabs.size() == 2;
         }},
        {"rotate pages", "OK",
         [](App& app) { open_rotate_pages_dialog(app.documents, app.dialogs, app.requests); },
         [](const App& app, const fs::path&) {
             const engine::Session* session = tab_session(app.documents, 0);
             return session && session->undo.size() == 1 &&
                    session->undo.back().label.text == "Rotate pages";
         }},
        {"export text", "Export",
         [](App& app) {
             app.requests.dialog = DialogKind{Dialog::Export, 1};
         },
         [](const App& app, const fs::path& folder) {
             // The count comes from the three-page fixture, and the folder is the preset answer
             // rather than one picked on screen.
             return notice_is(app, "Exported the text of 3 pages to " + folder.string()) &&
                    fs::exists(folder / "doc.txt");
         }},
        {"split", "Split",
         [](App& app) {
             app.requests.dialog = DialogKind{Dialog::Split, 0};
         },
         [](const App& app, const fs::path& folder) {
             return notice_is(app, "Wrote 3 files to " + folder.string());
         }},
        {"create from images", "Create",
         [](App& app) { open_create_images_dialog(app.dialogs, app.requests, one_grey_image()); },
         [](const App& app, const fs::path&) {
             // The new document is the second tab, index 1, and takes its name from the image:
             // scan.png becomes scan.pdf.
             const engine::Session* made = tab_session(app.documents, 1);
             return made && made->file_name == "scan.pdf";
         }},
    };
    for (const Row& row : rows) {
        // Both answers get a fresh folder and a fresh app, so nothing a confirmed run left can
        // show up in the cancelled case. The folder is declared first and so outlives the app that
        // writes into it.
        for (const bool confirm : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (confirm ? ", confirmed" : ", cancelled"));
            TestFolder folder;
            AppFrames frames;
            frames.start();
            App& app = frames.app;
            const engine::DocumentId id = engine::testing::open_in(
                app.documents.engine, engine::testing::shared(engine::testing::text_pages(3)),
                "doc.pdf");
            app.documents.tabs.push_back(
                new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                        app.documents.default_view));
            app.documents.active_tab = 0;
            // Set before the dialog opens, because confirming may ask for a folder straight away.
            app.transfers.preset_file_answer = std::vector<std::string>{folder.path().string()};
            row.open(app);
            // Without a dialog there is no button to click, so this ends the whole test, later
            // rows included.
            ASSERT_TRUE(app.requests.dialog);
            frames.frame();
            frames.frame();
            const std::string primary(tr(row.primary)), cancel(tr("Cancel"));
            // The order matters: the click below picks index 0 to confirm and 1 to cancel.
            const RowButton buttons[] = {{primary, true}, {cancel, false}};
            testing::click_at(
                frames, testing::row_button_centre(frames, "dialog", buttons, confirm ? 0 : 1));
            EXPECT_FALSE(app.requests.dialog) << "the dialog closed";
            if (!confirm) {
                EXPECT_FALSE(anything_began(app, folder.path()));
                continue;
            }
            // The runs that work off the frame finish in a later one.
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            // A run that never finishes fails after 60 seconds instead of hanging. The steady
            // clock keeps changes to the system time from moving that limit.
            while (!row.done(app, folder.path()) && std::chrono::steady_clock::now() < give_up)
                frames.frame();
            // On failure this prints the notice the app shows, which often tells why the run
            // stopped.
            EXPECT_TRUE(row.done(app, folder.path())) << app.notice.notice.value_or("no notice");
        }
    }
}

}  // namespace
}  // namespace ts::ui
