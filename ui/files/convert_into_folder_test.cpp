// One PDF per file on its worker: the frames go on while the files are
// converted and written, the notice comes afterwards, Cancel stops between
// files and leaves every written file whole, and failures are listed.
#include "ui/files/convert_into_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "cos/testing/save_oracle.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives empty bytes, not an error.
cos::Bytes bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::Bytes((std::istreambuf_iterator<char>(in)), {});
}

struct Conversions {
    TestFolder folder;
    Documents documents;
    FileTransfers transfers;
    NoticeState notice;
    std::shared_ptr<WorkerGate> gate = std::make_shared<WorkerGate>();
    // Members are destroyed in reverse order, so this goes before the gate it refers to and before
    // the transfers that hold the conversions. Keep it below both.
    ReleaseAtEnd release{*gate};
    fs::path out = folder.path() / "out";

    Conversions() { fs::create_directory(out); }
    // A worker waits where each converted file is dated; a file dated on
    // the test's own thread goes through.
    void hold() {
        // Call this before convert(), because the hook is copied when a conversion starts. The
        // lambda shares ownership of the gate, so a worker can still use it after the fixture has
        // gone. The constant 0 gives every PDF the same date.
        documents.engine.now_hook = [gate = gate, frame = std::this_thread::get_id()] {
            if (std::this_thread::get_id() != frame) gate->pass();
            return std::int64_t{0};
        };
    }
    // True only if a thread other than the test's reached the gate within 30 s. A conversion run
    // on the test's own thread skips the gate and so does not count.
    bool held() {
        const auto worker = gate->reached_by(std::chrono::seconds(30));
        return worker && *worker != std::this_thread::get_id();
    }
    std::string text_file(const std::string& name) {
        return testing::write_file(folder.path() / name, "Line of " + name + "\n");
    }
    void convert(std::vector<std::string> paths, const std::string& into) {
        convert_files_into_folder(transfers, documents, {}, std::move(paths), into);
    }
    // Polls as the frames do until every conversion has landed.
    bool finish() {
        // The limit turns a stuck worker into a failed assertion instead of an endless test.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!transfers.conversions.empty() && std::chrono::steady_clock::now() < give_up) {
            poll_conversions(transfers, notice);
            std::this_thread::yield();
        }
        return transfers.conversions.empty();
    }
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out))
            names.push_back(entry.path().filename());
        // A directory is listed in no fixed order, so the names are sorted to be comparable.
        std::ranges::sort(names);
        return names;
    }
};

TEST(ConvertIntoFolder, FilesAreConvertedOnAWorkerAndTheNoticeComesAfter) {
    Conversions c;
    c.hold();
    c.convert({c.text_file("a.txt"), c.text_file("b.txt")}, c.out.string());
    ASSERT_TRUE(c.held()) << "the frame converted the files";
    // Polling while the worker is held must not take the unfinished run: the progress stays and no
    // notice appears.
    poll_conversions(c.transfers, c.notice);
    const std::optional<ProgressNotice> shown = conversion_progress(c.transfers);
    ASSERT_TRUE(shown);
    // The worker reported 0 of 2 before the first file and is now held inside it, so the count
    // cannot have moved on.
    EXPECT_EQ(shown->message, "Converting… 0 of 2");
    EXPECT_TRUE(shown->cancellable);
    EXPECT_FALSE(c.notice.notice);

    c.gate->release();
    ASSERT_TRUE(c.finish());
    EXPECT_FALSE(conversion_progress(c.transfers));
    EXPECT_EQ(c.notice.notice, "Wrote 2 files to " + c.out.string());
    ASSERT_EQ(c.written(), (std::vector<std::string>{"a.pdf", "b.pdf"}));
    EXPECT_QPDF_ACCEPTS(bytes_of(c.out / "a.pdf"));
}

TEST(ConvertIntoFolder, CancelStopsBetweenFilesAndLeavesTheWrittenOnesWhole) {
    Conversions c;
    c.hold();
    c.convert({c.text_file("a.txt"), c.text_file("b.txt"), c.text_file("c.txt")}, c.out.string());
    ASSERT_TRUE(c.held());
    // Cancel comes while a.txt is held halfway through. The worker asks whether to go on only
    // before each file, so a.txt is still finished and written, and b.txt and c.txt are not begun.
    request_optimization_cancel(conversion_cancel(c.transfers));
    EXPECT_FALSE(conversion_progress(c.transfers)->cancellable) << "Cancel is pressed once";

    c.gate->release();
    ASSERT_TRUE(c.finish());
    ASSERT_EQ(c.written(), (std::vector<std::string>{"a.pdf"})) << "no temporary file is left";
    EXPECT_QPDF_ACCEPTS(bytes_of(c.out / "a.pdf"));
    // The two files not reached are no failures, so the notice gives the count and not a "Left
    // out" list.
    EXPECT_EQ(c.notice.notice, "Wrote 1 files to " + c.out.string()) << "what was written";
}

TEST(ConvertIntoFolder, WhatCannotBeConvertedOrWrittenIsListedNeverAsWritten) {
    // In the first two cases a.txt is written, yet the notice names only the file left out.
    const struct {
        std::vector<std::string> names;
        bool folder_exists;
        std::string notice_start;
    } cases[] = {
        {{"a.txt", "b.pdf"}, true, "Left out: b.pdf (already a PDF)"},
        {{"a.txt", "x.docx"},
         true,
         "Left out: x.docx (couldn't use x.docx: this file type can't be converted"},
        {{"a.txt"}, false, "Left out: a.txt ("},
    };
    for (const auto& t : cases) {
        Conversions c;
        std::vector<std::string> paths;
        for (const std::string& name : t.names)
            paths.push_back(name.ends_with(".pdf") ? testing::write_pdf(c.folder.path() / name)
                                                   : c.text_file(name));
        // "gone" is not created, so the conversion itself succeeds and the write is what fails.
        c.convert(paths, t.folder_exists ? c.out.string() : (c.out / "gone").string());
        ASSERT_TRUE(c.finish());
        ASSERT_TRUE(c.notice.notice) << t.names.back();
        // Only the start is compared, because the rest can be an error text from the engine or the
        // system.
        EXPECT_TRUE(c.notice.notice->starts_with(t.notice_start)) << *c.notice.notice;
    }
}

TEST(ConvertIntoFolder, FilesWithoutAFolderAreListedOnTheWorker) {
    Conversions c;
    c.hold();
    // The worker reaches the gate although nothing will be written, because each file is converted
    // before the missing folder is looked at.
    convert_read_files_without_folder(c.transfers, c.documents, {},
                                      {{"n.txt", {'n', '\n'}}, {"m.txt", {'m', '\n'}}});
    ASSERT_TRUE(c.held());
    EXPECT_FALSE(c.notice.notice);
    c.gate->release();
    ASSERT_TRUE(c.finish());
    // Both files are listed in the order given, joined by a comma, each with its own reason.
    EXPECT_EQ(c.notice.notice,
              "Left out: n.txt (no output folder was chosen), m.txt (no output folder was chosen)");
}

}  // namespace
}  // namespace ts::ui
