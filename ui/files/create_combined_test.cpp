// Create PDF from several files on its worker: the frames go on while the
// files are read and joined, the new tab opens afterwards, Cancel opens
// nothing, and a second run does not wait for the first.
#include "ui/files/create_combined.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/file_runs.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"

namespace ts::ui {
namespace {

// A text file and a PDF to join; the worker is held where the text file's
// pages are dated, and a page dated on the test's own thread goes through.
struct HeldCreation {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;
    std::shared_ptr<WorkerGate> gate = std::make_shared<WorkerGate>();
    ReleaseAtEnd release{*gate};
    std::vector<std::string> paths;
    HeldCreation() {
        app.documents.engine.now_hook = [gate = gate, frame = std::this_thread::get_id()] {
            if (std::this_thread::get_id() != frame) gate->pass();
            return std::int64_t{0};
        };
        paths = {testing::write_file(folder.path() / "notes.txt", "Some notes\n"),
                 testing::write_pdf(folder.path() / "two.pdf", 2)};
        frames.start();
    }
    bool held() {
        const auto worker = gate->reached_by(std::chrono::seconds(30));
        return worker && *worker != std::this_thread::get_id();
    }
};

TEST(CreateCombinedRun, TheFilesAreJoinedOnAWorkerWhileTheFramesGoOn) {
    HeldCreation c;
    create_combined_pdf(c.app.combined_creations, area_scope(c.app), c.paths);
    ASSERT_TRUE(c.held()) << "the frame joined the files";
    c.frames.frame();
    c.frames.frame();
    const std::optional<ProgressNotice> shown =
        combined_creation_progress(c.app.combined_creations);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->message, "Creating a PDF… 0 of 2");
    EXPECT_TRUE(shown->cancellable);
    EXPECT_TRUE(c.app.documents.tabs.empty()) << "no tab before the PDF is made";

    c.gate->release();
    ASSERT_TRUE(finish_file_runs(c.app));
    EXPECT_FALSE(combined_creation_progress(c.app.combined_creations));
    // The made PDF opens on the open worker.
    ASSERT_TRUE(c.frames.frames_until(std::chrono::seconds(30),
                                      [&] { return !c.app.documents.tabs.empty(); }));
    EXPECT_EQ(c.app.notice.notice, "Created a PDF from 2 files");
    ASSERT_EQ(c.app.documents.tabs.size(), 1u);
    const engine::Session* session = tab_session(c.app.documents, 0);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->file_name, "Combined.pdf");
    EXPECT_EQ(session_pages(*session).size(), 3u);
}

TEST(CreateCombinedRun, CancelOpensNothingAndSaysNothing) {
    HeldCreation c;
    create_combined_pdf(c.app.combined_creations, area_scope(c.app), c.paths);
    ASSERT_TRUE(c.held());
    OptimizationCancel* cancel = combined_creation_cancel(c.app.combined_creations);
    ASSERT_NE(cancel, nullptr);
    request_optimization_cancel(cancel);
    EXPECT_FALSE(combined_creation_progress(c.app.combined_creations)->cancellable)
        << "Cancel is pressed once";

    c.gate->release();
    ASSERT_TRUE(finish_file_runs(c.app));
    EXPECT_TRUE(c.app.documents.tabs.empty());
    EXPECT_FALSE(c.app.notice.notice);
    EXPECT_FALSE(combined_creation_progress(c.app.combined_creations));
}

TEST(CreateCombinedRun, ASecondRunGoesOnBesideTheFirstAndBothOpenInOrder) {
    HeldCreation c;
    create_combined_pdf(c.app.combined_creations, area_scope(c.app), c.paths);
    ASSERT_TRUE(c.held());
    create_combined_pdf(c.app.combined_creations, area_scope(c.app),
                        std::vector<ReadFile>{{"alone.txt", {'a', '\n'}}});
    c.frames.frame();
    EXPECT_EQ(combined_creation_progress(c.app.combined_creations)->message,
              "Creating a PDF… 0 of 2")
        << "the box is the first run's";

    c.gate->release();
    ASSERT_TRUE(finish_file_runs(c.app));
    ASSERT_TRUE(c.frames.frames_until(std::chrono::seconds(30),
                                      [&] { return c.app.documents.tabs.size() >= 2; }));
    ASSERT_EQ(c.app.documents.tabs.size(), 2u);
    EXPECT_EQ(session_pages(*tab_session(c.app.documents, 0)).size(), 3u);
    EXPECT_EQ(session_pages(*tab_session(c.app.documents, 1)).size(), 1u);
    // The two opens land in either order; the notice speaks of the tab shown.
    ASSERT_TRUE(c.app.documents.active_tab);
    EXPECT_EQ(c.app.notice.notice, *c.app.documents.active_tab == 0 ? "Created a PDF from 2 files"
                                                                    : "Created a PDF from 1 files");
}

}  // namespace
}  // namespace ts::ui
