#include "ui/ocr_ui/ocr_files.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/scanned_pages.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// One word, "w{n}", on every page without text.
std::expected<OcrPageStep, std::string> one_word_a_page() {
    return [](const engine::OcrPlan& plan, std::uint64_t page, render::PageRenderer& renderer) {
        // A page that already has text comes back with an error and no words, provided the options
        // ask for skipping. Words are numbered from 1, so page 0 yields "w1".
        engine::PageOcrResult result;
        result.page = page;
        result.planned = plan.pages[page];
        if (plan.options.skip_pages_with_text &&
            !engine::existing_text_boxes(renderer, page).empty()) {
            result.error = "the page already contains text";
            return result;
        }
        result.words.push_back({"w" + std::to_string(page + 1), 20, 40, 40, 0, 0, 12});
        return result;
    };
}

ActionInputFile ocr_input(std::string name, const std::vector<std::uint8_t>& bytes) {
    return {std::move(name), std::make_shared<const cos::Bytes>(bytes)};
}

cos::Bytes ocr_copy_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reporter gets fresh shared state that nobody polls; the result is the returned message.
// Tests can pass another loader to make loading fail or to use the real models.
std::string run_files(std::vector<ActionInputFile> files, const fs::path& folder,
                      OcrStepLoader load = one_word_a_page) {
    OcrFilesJob job{std::move(files), engine::OcrOptions{}, folder.string(), &current_language(),
                    std::move(load)};
    auto shared = std::make_shared<ToolRunShared<OcrCount, std::string>>();
    return run_ocr_files(job, OcrFilesReporter(shared));
}

std::vector<std::string> ocr_folder_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::ranges::sort(names);
    return names;
}

TEST(RecognizeFiles, CopiesGoUnderFreeNamesAndNothingIsReplaced) {
    TestFolder folder;
    const fs::path taken = folder.path() / "a.pdf";
    // This file occupies the first choice of name, so the copy of a.pdf has to move on to "a
    // (2).pdf".
    std::ofstream(taken) << "not to be replaced";
    const std::string message =
        run_files({ocr_input("/somewhere/a.pdf", testing::pdf_bytes(2)),
                   ocr_input("b.pdf", testing::pdf_bytes(3)),
                   // The same name twice in one run: each copy gets its own.
                   ocr_input("/elsewhere/b.pdf", testing::pdf_bytes(1))},
                  folder.path());
    // One word a page: 2 + 3 + 1 = 6.
    EXPECT_EQ(message, "Recognized 6 words in 3 files");
    EXPECT_EQ(ocr_folder_names(folder.path()),
              (std::vector<std::string>{"a (2).pdf", "a.pdf", "b (2).pdf", "b.pdf"}));
    const cos::Bytes kept = ocr_copy_bytes(taken);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "not to be replaced");
    // Reading the copy back with a separate program shows that the words are in the saved file and
    // not just in the count. It needs pdftotext on the machine.
    const std::string text =
        testing::command_output("pdftotext -q '" + (folder.path() / "a (2).pdf").string() + "' -");
    EXPECT_NE(text.find("w1"), std::string::npos) << text;
    EXPECT_NE(text.find("w2"), std::string::npos) << text;
}

TEST(RecognizeFiles, EachFileThatFailsIsNamedWithItsReason) {
    TestFolder folder;
    // The copies go into a subfolder so that the protected input beside it doesn't show up in the
    // listing.
    const fs::path out = folder.path() / "out";
    fs::create_directory(out);
    testing::write_protected_pdf(folder.path() / "Secret.pdf", "user", "owner");
    const std::string junk = "this is no PDF at all";
    const std::vector<std::uint8_t> damaged(junk.begin(), junk.end());
    const std::string message =
        run_files({ocr_input("Secret.pdf", ocr_copy_bytes(folder.path() / "Secret.pdf")),
                   ocr_input("scan.pdf", testing::pdf_bytes(2)), ocr_input("broken.pdf", damaged)},
                  out);
    // Failures are listed in input order, and scan.pdf between the two bad files is still
    // recognized. The comparison stops before the reason for broken.pdf, whose wording is left
    // open.
    EXPECT_TRUE(
        message.starts_with("Recognized 2 words in 1 file; failed: Secret.pdf: the "
                            "document is protected by a password; broken.pdf: "))
        << message;
    EXPECT_EQ(ocr_folder_names(out), (std::vector<std::string>{"scan.pdf"}));
}

TEST(RecognizeFiles, AFileThatHasTextIsWrittenUnchanged) {
    TestFolder folder;
    // Both pages have text already, so no word is added. The file still counts as written, and its
    // bytes have to equal the input exactly.
    const auto pdf = engine::testing::text_pages(2);
    EXPECT_EQ(run_files({ocr_input("text.pdf", pdf)}, folder.path()),
              "Recognized 0 words in 1 file");
    EXPECT_EQ(ocr_copy_bytes(folder.path() / "text.pdf"), cos::Bytes(pdf.begin(), pdf.end()));
}

TEST(RecognizeFiles, ModelsThatDoNotLoadFailTheRunWithTheirText) {
    TestFolder folder;
    const std::string message =
        run_files({ocr_input("a.pdf", testing::pdf_bytes(1))}, folder.path(),
                  []() -> std::expected<OcrPageStep, std::string> {
                      return std::unexpected(std::string("no models"));
                  });
    // The loader's error takes the place of a file name and reason in the list, and the folder
    // stays empty because no file was reached.
    EXPECT_EQ(message, "Recognized 0 words in 0 files; failed: no models");
    EXPECT_TRUE(ocr_folder_names(folder.path()).empty());
}

TEST(RecognizeFiles, TheRunShowsWhichFileItIsOnAndOneRunAtATime) {
    EXPECT_EQ(ocr_files_progress_text({0, 3}), "Recognizing text… file 1 of 3");
    EXPECT_EQ(ocr_files_progress_text({2, 3}), "Recognizing text… file 3 of 3");
    // With a total of 0 the text still reads as 1 of 1, even though the done count is past it.
    EXPECT_EQ(ocr_files_progress_text({5, 0}), "Recognizing text… file 1 of 1");
    TestFolder folder;
    App app = default_app();
    // The run is held before its first file until the second start was tried.
    std::promise<void> go;
    // The loader is copied into the job, so it has to capture something copyable; a shared_future
    // is, a plain future is not.
    std::shared_future<void> started = go.get_future().share();
    // Opens the gate at most once, since setting a promise twice throws. The destructor opens it
    // too: if an assertion leaves the test early, the worker is not left waiting. It is declared
    // after the app and so runs before the app is destroyed.
    struct Go {
        std::promise<void>& go;
        bool done = false;
        void now() {
            if (!std::exchange(done, true)) go.set_value();
        }
        ~Go() { now(); }
    } release{go};
    // The worker calls the loader before its first file, so waiting here keeps the run going for
    // as long as the test needs.
    app.recognition.runs.load_step = [started] {
        started.wait();
        return one_word_a_page();
    };
    std::vector<ActionInputFile> files{ocr_input("a.pdf", testing::pdf_bytes(1)),
                                       ocr_input("b.pdf", testing::pdf_bytes(1))};
    start_ocr_files_run(ocr_scope(app), files, engine::OcrOptions{}, folder.path().string());
    ASSERT_TRUE(app.recognition.runs.files_run);
    // Refused before the files are looked at or a folder is asked for, so the empty contents don't
    // matter.
    start_ocr_files(ocr_scope(app), {ReadFile{"c.pdf", {}}});
    EXPECT_EQ(app.notice.notice.value_or(""), "Text recognition is already running");
    release.now();
    // Polling stands in for the program's frames; the result reaches the notice only through it.
    // The deadline keeps a stuck worker from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (app.recognition.runs.files_run && std::chrono::steady_clock::now() < deadline) {
        poll_text_recognition(ocr_scope(app));
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(app.notice.notice.value_or(""), "Recognized 2 words in 2 files");
    EXPECT_EQ(ocr_folder_names(folder.path()), (std::vector<std::string>{"a.pdf", "b.pdf"}));
}

TEST(RecognizeFiles, TheChosenFolderStartsTheRunAndACancelDropsIt) {
    // The same steps run twice, once with the dialog cancelled and once with a folder chosen.
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled);
        TestFolder folder;
        App app = default_app();
        app.recognition.runs.load_step = one_word_a_page;
        // The preset answer replaces the folder dialog. An empty list means cancelled, and of two
        // folders only the first is used.
        app.transfers.preset_file_answer =
            cancelled ? std::vector<std::string>{}
                      : std::vector<std::string>{folder.path().string(), "/ignored"};
        start_ocr_files(ocr_scope(app), {ReadFile{"/in/a.pdf", testing::pdf_bytes(1)}});
        // Hands the preset answer to the waiting pick. After a cancel no run exists, so the loop
        // below ends at once and the notice stays empty.
        run_file_picks(file_pick_targets(app), area_scope(app));
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (app.recognition.runs.files_run && std::chrono::steady_clock::now() < deadline) {
            poll_text_recognition(ocr_scope(app));
            std::this_thread::sleep_for(2ms);
        }
        // "1 words" is expected: the wording follows the number of files and not the number of
        // words.
        EXPECT_EQ(app.notice.notice.value_or(""), cancelled ? "" : "Recognized 1 words in 1 file");
        EXPECT_EQ(ocr_folder_names(folder.path()),
                  cancelled ? std::vector<std::string>{} : std::vector<std::string>{"a.pdf"});
    }
}

TEST(RecognizeFiles, TesseractMakesSearchableCopies) {
    if (!ocr::ocr_models_available()) GTEST_SKIP() << "no recognition models";
    TestFolder folder;
    const fs::path out = folder.path() / "out";
    fs::create_directory(out);
    const auto scan = testing::scanned_text_pdf(folder);
    // The same scan goes in twice, so the second copy also checks that the loaded step can be used
    // again for another file.
    const std::string message = run_files({ocr_input("one.pdf", scan), ocr_input("two.pdf", scan)},
                                          out, load_recognition_step);
    // How many words the recognizer finds is left open; the known words of the scan are looked for
    // in each copy instead.
    EXPECT_TRUE(message.starts_with("Recognized ")) << message;
    EXPECT_TRUE(message.ends_with(" words in 2 files")) << message;
    for (const char* name : {"one.pdf", "two.pdf"}) {
        const std::string text =
            testing::command_output("pdftotext -q '" + (out / name).string() + "' -");
        for (const std::string& word : testing::kScannedWords)
            EXPECT_NE(text.find(word), std::string::npos) << name << ": " << word;
    }
}

}  // namespace
}  // namespace ts::ui
