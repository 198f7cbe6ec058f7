/*
 * Drives the ways of making a new document against a default App and judges each by the tab names
 * and the notice text it leaves. Without a GUI context the calls finish before they return, so the
 * checks follow at once. One case attaches a fake shell's context, which moves the image work to a
 * thread; there the test has to poll and then let the pending open land before a tab exists.
 */
#include "ui/document_files/new_documents.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "cos/page_tree.hpp"
#include "create/image_export.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/convert_input.hpp"
#include "ui/shell/fake_shell.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

std::string made_notice(const App& app) { return app.notice.notice.value_or(""); }

// Four bytes a pixel, each 200, alpha included: 30 by 20 gives 2400 bytes. The width is widened to
// size_t first so the product isn't computed in 32 bits. A failed encoding throws from value() and
// fails the test.
cos::SharedBytes made_grey_png(std::uint32_t width, std::uint32_t height) {
    const cos::Bytes rgba(std::size_t{width} * height * 4, 200);
    return cos::share_bytes(create::write_rgba_png(width, height, rgba).value());
}

std::vector<std::string> made_tab_names(const App& app) {
    std::vector<std::string> names;
    for (const DocumentTab& tab : app.documents.tabs) {
        // A tab whose session is gone is listed as "?", so it shows up as a name mismatch instead
        // of a null dereference.
        const engine::Session* session = session_of(app.documents, tab.document_id);
        names.push_back(session ? session->file_name : "?");
    }
    return names;
}

TEST(NewDocuments, BlankPdfTwiceGivesTwoUnsavedTabs) {
    App app = default_app();
    create_blank_pdf(area_scope(app));
    create_blank_pdf(area_scope(app));
    EXPECT_EQ(made_tab_names(app), (std::vector<std::string>{"Untitled.pdf", "Untitled.pdf"}));
    // Two tabs may carry the same name; the document id is what tells them apart.
    EXPECT_NE(app.documents.tabs[0].document_id, app.documents.tabs[1].document_id);
    for (const DocumentTab& tab : app.documents.tabs) {
        const engine::Session* session = session_of(app.documents, tab.document_id);
        ASSERT_NE(session, nullptr);
        EXPECT_TRUE(session->dirty);
        ASSERT_TRUE(session->document);
        EXPECT_EQ(cos::collect_pages(*session->document).size(), 1u);
    }
    EXPECT_EQ(made_notice(app), "");
}

TEST(NewDocuments, ImagesNamedAfterTheirOneFileOrImages) {
    struct Case {
        std::vector<std::string> names;
        std::string tab;
    };
    // Only the last extension is replaced, so "photo.final.jpg" keeps "photo.final". A name
    // without a dot is kept whole, folders are dropped, and two images take the fixed name
    // whatever they are called.
    const Case cases[] = {
        {{"photo.final.jpg"}, "photo.final.pdf"},
        {{"README"}, "README.pdf"},
        {{"/home/me/scans/page.png"}, "page.pdf"},
        {{"a.png", "b.png"}, "Images.pdf"},
    };
    for (const Case& c : cases) {
        App app = default_app();
        std::vector<ChosenFile> files;
        for (const std::string& name : c.names)
            files.push_back({name, std::nullopt, made_grey_png(30, 20)});
        // No GUI context is set here, so the PDF is made and opened within this call.
        run_create_pdf_from_images(area_scope(app), std::move(files), 144.0);
        EXPECT_EQ(made_tab_names(app), std::vector<std::string>{c.tab}) << made_notice(app);
    }
    App app = default_app();
    // An empty list is neither a document nor a failure: no tab and no notice.
    run_create_pdf_from_images(area_scope(app), {}, std::nullopt);
    EXPECT_TRUE(app.documents.tabs.empty());
    EXPECT_EQ(made_notice(app), "");
    // One unusable image refuses the whole set. The good a.png opens nothing by itself, and the
    // notice names b.png, the one that failed.
    run_create_pdf_from_images(area_scope(app), {{"a.png", std::nullopt, made_grey_png(2, 2)},
                                {"b.png", std::nullopt, cos::share_bytes({1, 2, 3})}},
                               std::nullopt);
    EXPECT_TRUE(app.documents.tabs.empty());
    EXPECT_EQ(made_notice(app),
              "Couldn't create a PDF: b.png: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image");
}

// With a window, the images are read on a thread of their own: nothing
// opens until a frame takes the result, then the tab or the failure shows.
TEST(NewDocuments, ImagesWithAWindowAreMadeOffTheFrame) {
    FakeShell shell;
    App app = default_app();
    // Having a context is what sends the images to their own thread. The shell is declared before
    // the app, so it is destroyed after it.
    app.gui_context = shell.context().shared_from_this();
    const auto finished = [&app] {
        // The deadline turns a stuck worker into a failed assertion instead of a hung test. Jobs
        // leave the list through the poll, so an empty list means each result was taken.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!app.transfers.image_pdf_jobs.empty() &&
               std::chrono::steady_clock::now() < deadline) {
            poll_image_pdf_jobs(area_scope(app));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return app.transfers.image_pdf_jobs.empty();
    };
    run_create_pdf_from_images(area_scope(app), {{"a.png", std::nullopt, made_grey_png(30, 20)},
                                {"b.png", std::nullopt, made_grey_png(20, 30)}},
                               std::nullopt);
    // This holds however fast the worker is, since a result waits in its job until a poll takes
    // it.
    EXPECT_TRUE(app.documents.tabs.empty()) << "the frame has not taken the result yet";
    ASSERT_EQ(app.transfers.image_pdf_jobs.size(), 1u);
    ASSERT_TRUE(finished());
    // Taking the job's result only queues the made PDF for opening, so a second wait is needed
    // before the tab can be checked.
    ASSERT_TRUE(testing::take_results_until(app, [&] { return app.opening.pending_opens.empty(); }))
        << "the made PDF opens on the open worker";
    ASSERT_EQ(made_tab_names(app), std::vector<std::string>{"Images.pdf"}) << made_notice(app);
    const engine::Session* session = session_of(app.documents, app.documents.tabs[0].document_id);
    ASSERT_TRUE(session && session->document);
    EXPECT_EQ(cos::collect_pages(*session->document).size(), 2u);

    run_create_pdf_from_images(area_scope(app), {{"b.png", std::nullopt, cos::share_bytes({1, 2, 3})}},
                               std::nullopt);
    ASSERT_TRUE(finished());
    // The one tab is still the PDF from the first run; the failed set adds none.
    EXPECT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_EQ(made_notice(app),
              "Couldn't create a PDF: b.png: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image");
}

TEST(NewDocuments, OpenedImagesAndTextsAreConverted) {
    App app = default_app();
    const std::string text = "hello";
    auto converted = open_file_converting_to_pdf(area_scope(app), app.documents.engine, "notes.txt",
                                                 cos::share_bytes({text.begin(), text.end()}), {});
    ASSERT_TRUE(converted) << converted.error();
    // The inner value says whether the file was converted. Text and images give true and a new
    // unsaved tab; the PDF further down gives false and leaves the tab count at two.
    EXPECT_TRUE(*converted);
    EXPECT_TRUE(*open_file_converting_to_pdf(area_scope(app), app.documents.engine, "scan.png",
                                             made_grey_png(4, 4), {}));
    EXPECT_EQ(made_tab_names(app), (std::vector<std::string>{"notes.pdf", "scan.pdf"}));
    EXPECT_TRUE(session_of(app.documents, app.documents.tabs[0].document_id)->dirty);
    const auto pdf = testing::pdf_bytes(1);
    EXPECT_FALSE(*open_file_converting_to_pdf(area_scope(app), app.documents.engine, "a.pdf",
                                              cos::share_bytes({pdf.begin(), pdf.end()}), {}));
    EXPECT_EQ(app.documents.tabs.size(), 2u);
}

TEST(NewDocuments, LaunchImagesReadInOrderOrTheFirstFailureNamed) {
    const TestFolder folder;
    // The contents aren't real images: this step reads bytes and doesn't decode them.
    const std::string a = testing::write_file(folder.path() / "a.png", "aa");
    const std::string b = testing::write_file(folder.path() / "b.png", "bb");
    // Passed in reverse alphabetical order, so a result sorted by name would fail.
    auto read = convert_launch_inputs({b, a});
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].name, "b.png");
    EXPECT_EQ((*read)[1].name, "a.png");
    const std::string missing = (folder.path() / "missing.png").string();
    // The unreadable path sits between two good ones: the error takes the place of the whole list,
    // including the file already read.
    auto failed = convert_launch_inputs({a, missing, b});
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().starts_with("Couldn't read " + missing + ": ")) << failed.error();
}

TEST(NewDocuments, ClipboardTextOrNothing) {
    // No clipboard program is asked: the session has no display.
    const char* display = std::getenv("DISPLAY");
    // Copied before the variable is removed, because the pointer from getenv may not stay valid
    // after unsetenv.
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // ImGui's clipboard calls work on the current context, so one has to exist before the first
    // text is set.
    ImGuiContext* context = ImGui::CreateContext();
    App app = default_app();
    // Text of nothing but white space counts as no text.
    ImGui::SetClipboardText(" \n\t ");
    create_pdf_from_clipboard(area_scope(app));
    EXPECT_EQ(made_notice(app), "The clipboard has no image or text");
    EXPECT_TRUE(app.documents.tabs.empty());
    // Leading spaces don't make a text blank as long as something visible follows.
    ImGui::SetClipboardText("  indented");
    create_pdf_from_clipboard(area_scope(app));
    EXPECT_EQ(made_tab_names(app), std::vector<std::string>{"Clipboard.pdf"});
    // A capital omega, which the standard fonts can't draw: the attempt ends in a notice that says
    // so.
    ImGui::SetClipboardText("\u03a9");
    create_pdf_from_clipboard(area_scope(app));
    EXPECT_TRUE(
        made_notice(app).starts_with("Couldn't create a PDF: the standard fonts can't draw"))
        << made_notice(app);
    ImGui::DestroyContext(context);
    if (!saved.empty()) ::setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace ts::ui
