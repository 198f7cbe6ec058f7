// Files added to the Combine list are converted and checked on the tool's
// worker while the frames go on; the list takes each addition whole.
#include "ui/combine_ui/combine_adding.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "ui/app/app.hpp"
#include "ui/file_routes/chosen_file_actions.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/testing/combine_pdfs.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"

namespace ts::ui {
namespace {

using namespace std::chrono_literals;
using testing::lettered_pdf;
using testing::shared_text;

// The longest wait for the worker or a requested frame before a test fails.
constexpr std::chrono::seconds kCheckWait{30};

// An input as if read from a file, with its bytes in memory and both optional fields empty.
CombineInput added_file(std::string name, const std::string& bytes) {
    return {CombineFromFile{}, std::move(name), std::nullopt, shared_text(bytes), std::nullopt};
}

// Holds the worker at a gate so that a test can look at the state in between. Members are
// destroyed in reverse order, so release goes first, while the gate it refers to still exists and
// before the app, whose worker must get past the gate to be joined.
struct CombineAdding : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;
    std::shared_ptr<WorkerGate> gate = std::make_shared<WorkerGate>();
    ReleaseAtEnd release{*gate};

    CombineAdding() {
        // Must be set before the first addition, because the hook is copied into the adder when
        // the worker starts. The lambda shares ownership of the gate.
        app.combine.before_check_batch = [gate = gate] { gate->pass(); };
        frames.start();
    }
    void add(std::vector<CombineInput> inputs) {
        add_combine_files(app.combine, app.documents, app.notice, std::move(inputs),
                          combine_work(area_scope(app)));
    }
    // Frames as the shell asks for them, until `done`; false when none is
    // asked for within the longest wait.
    template <typename Done>
    bool frames_until(Done done) {
        // Checked before waiting, so a condition that already holds needs no further frame.
        while (!done()) {
            if (!frames.shell.wait_for_next_frame(kCheckWait)) return false;
            frames.frame();
        }
        return true;
    }
};

TEST_F(CombineAdding, TheWorkerChecksTheFilesWhileTheFramesGoOn) {
    // Starts on a document tab, so the Combine view seen below was brought up by the addition.
    app.documents.active_tab = 0;
    add({added_file("a.pdf", lettered_pdf('A', 3)), added_file("b.pdf", lettered_pdf('B', 1))});

    // The worker is now stopped before the batch, so nothing has been checked yet.
    const std::optional<std::thread::id> checker = gate->reached_by(kCheckWait);
    ASSERT_TRUE(checker.has_value());
    EXPECT_NE(*checker, std::this_thread::get_id()) << "the interface thread checked them";
    frames.frame();
    EXPECT_TRUE(combine_view_shown(app.documents)) << "the view shows at once";
    // Neither entries nor an undo step may appear before the whole batch is in.
    EXPECT_TRUE(app.combine.combine_files.empty());
    EXPECT_TRUE(app.combine.undo_steps.empty());
    const std::optional<ProgressNotice> box = combine_checking_progress(app.combine);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->message, "Checking files…");

    gate->release();
    // The count falls only when a frame takes the batch, so frames have to run here.
    ASSERT_TRUE(frames_until([&] { return !combine_files_checking(app.combine); }));
    ASSERT_EQ(app.combine.combine_files.size(), 2u);
    EXPECT_EQ(app.combine.undo_steps.size(), 1u) << "one addition, one undo step";
    // The page counts 3 and 1 show that each result stayed with its file and that the order was
    // kept.
    for (std::uint64_t i = 0; i < 2; ++i) {
        const CombineEntry& entry = app.combine.combine_files[i];
        EXPECT_EQ(entry.name, i == 0 ? "a.pdf" : "b.pdf");
        EXPECT_TRUE(is_ready(entry));
        EXPECT_EQ(entry.page_count, i == 0 ? 3u : 1u);
        EXPECT_EQ(entry.page_sizes->size(), entry.page_count);
        EXPECT_EQ(entry.id, i);
    }
    EXPECT_FALSE(combine_checking_progress(app.combine).has_value());
}

TEST_F(CombineAdding, ClosingTheToolDropsTheFilesStillBeingChecked) {
    // The worker holds this batch at the gate when the tool closes, so it is no longer in the
    // queue that closing empties.
    add({added_file("early.pdf", lettered_pdf('E', 2))});
    ASSERT_TRUE(gate->reached_by(kCheckWait).has_value());
    close_combine_tool(app.documents, app.combine);
    // Closing zeroes the count at once, although the worker still has the batch.
    EXPECT_FALSE(combine_files_checking(app.combine));
    gate->release();

    // The worker takes additions in order, so once the later one is in,
    // the earlier one has come back and been dropped.
    add({added_file("later.pdf", lettered_pdf('L', 1))});
    ASSERT_TRUE(frames_until([&] { return !combine_files_checking(app.combine); }));
    ASSERT_EQ(app.combine.combine_files.size(), 1u);
    // Only the later file arrives; early.pdf came back with the old generation.
    EXPECT_EQ(app.combine.combine_files[0].name, "later.pdf");
    EXPECT_EQ(app.combine.combine_files[0].id, 0u) << "ids start again after closing";
}

TEST_F(CombineAdding, FilesCheckedWhileTheListIsCombinedAreRefused) {
    add({added_file("a.pdf", lettered_pdf('A', 1))});
    ASSERT_TRUE(gate->reached_by(kCheckWait).has_value());
    // Set while the worker is held, so the list is free when the file is added and busy when its
    // check comes back.
    app.combine.job = CombineJob{1, std::make_shared<CombineJobSlot>()};
    gate->release();
    ASSERT_TRUE(frames_until([&] { return !combine_files_checking(app.combine); }));
    EXPECT_TRUE(app.combine.combine_files.empty());
    EXPECT_EQ(app.notice.notice, "Couldn't add a.pdf: the files are being combined");
    app.combine.job.reset();
}

// Chosen paths are read, and a folder is scanned, on the worker too: the
// worker is held before it starts on them, and the frame adds nothing yet.
struct CombineReading : CombineAdding {
    TestFolder folder;
    std::string root = folder.path().string();
    CombineReading() {
        // Plain text order would put page10 before page2. The two page counts differ, so a name
        // paired with the wrong content would show.
        std::ofstream(folder.path() / "page10.pdf", std::ios::binary) << lettered_pdf('B', 1);
        std::ofstream(folder.path() / "page2.pdf", std::ios::binary) << lettered_pdf('A', 2);
    }
    // Runs one way of adding the two files and expects the same steps from each: nothing in the
    // list while the worker is held, then both files in natural order.
    void expect_read_on_the_worker(const std::function<void()>& add_them) {
        add_them();
        ASSERT_TRUE(gate->reached_by(kCheckWait).has_value());
        frames.frame();
        EXPECT_TRUE(app.combine.combine_files.empty());
        EXPECT_TRUE(combine_files_checking(app.combine));
        gate->release();
        ASSERT_TRUE(frames_until([&] { return !combine_files_checking(app.combine); }));
        std::vector<std::string> names;
        for (const CombineEntry& entry : app.combine.combine_files) names.push_back(entry.name);
        EXPECT_EQ(names, (std::vector<std::string>{"page2.pdf", "page10.pdf"}));
        // A failed EXPECT above doesn't stop the test, so this guards the index below.
        ASSERT_FALSE(app.combine.combine_files.empty());
        // page2.pdf was written with two pages, so its content came first along with its name.
        EXPECT_EQ(app.combine.combine_files[0].page_count, 2u);
    }
};

TEST_F(CombineReading, ChosenPaths) {
    // The paths are handed over already in the expected order; the folder test below relies on the
    // scan's sorting instead.
    expect_read_on_the_worker([&] {
        apply_chosen_files(chosen_file_targets(app), area_scope(app), static_cast<std::uint8_t>(FilePickPurpose::CombineFiles), 0,
                           {root + "/page2.pdf", root + "/page10.pdf"});
    });
}

TEST_F(CombineReading, AFolder) {
    expect_read_on_the_worker([&] { add_combine_folder(app.combine, area_scope(app), root, false); });
}

}  // namespace
}  // namespace ts::ui
