/*
 * Tests the export from request to files and from worker to notice. The file tests call the worker
 * directly on the test's thread and compare its output with that of external tools, which have to
 * be installed: ImageMagick, mutool, pdftotext and pdfimages. The notice tests use real worker
 * threads, held at a gate so that a chosen progress stays visible until the test lets it go.
 */
#include "ui/export_ui/export_tool.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>

#include "engine/derived_documents.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::vector<std::string> export_folder_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no fixed order, so the names are sorted to be
    // comparable with a literal list.
    std::ranges::sort(names);
    return names;
}

std::string export_write_bytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before an external program opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

// An export of the document's pages, run on the test's thread.
struct ExportFixture {
    // Must be declared before id: members are initialised in this order, and id's initialiser
    // already opens the document in the engine.
    engine::Engine engine;
    engine::DocumentId id = 0;
    ExportDialogState settings;

    explicit ExportFixture(const std::vector<std::uint8_t>& pdf)
        : id(engine::testing::open_in(engine, engine::testing::shared(pdf))) {}

    ExportRequest request(ExportKind kind) {
        ExportRequest made = export_request(*engine::find_session(engine, id), settings, kind);
        // Replaces the name taken from the session, so the tests can expect fixed file names.
        made.base_name = "Report";
        return made;
    }
    std::string run(ExportKind kind, const fs::path& folder) {
        // The state is new and nothing else holds it, so no one asks this run to stop and the
        // worker goes through to its end.
        auto shared = std::make_shared<ExportShared>();
        const ExportJob job{folder.string(), request(kind), &current_language()};
        return run_export_worker(job, ExportReporter(shared));
    }
};

// Two pages, each holding one picture: a PNG and a JPEG made by ImageMagick.
std::vector<std::uint8_t> export_pictures_pdf(const TestFolder& folder) {
    std::vector<std::vector<std::uint8_t>> files;
    for (const char* name : {"a.png", "b.jpg"}) {
        const fs::path path = folder.path() / name;
        const std::string made = testing::command_output(
            "convert -size 120x80 gradient:red-blue '" + path.string() + "'");
        // The helper's output carries the program's exit status as text, so success is looked for
        // as "exit 0" and the whole output is printed otherwise.
        EXPECT_NE(made.find("exit 0"), std::string::npos) << made;
        std::ifstream in(path, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::vector<create::ImageInput> images{{"a.png", files[0]}, {"b.jpg", files[1]}};
    engine::Engine engine;
    const auto pdf = engine::create_source_document(engine, images, false, 72);
    EXPECT_TRUE(pdf);
    // A failed creation has been recorded by the expectation above; the empty result merely avoids
    // dereferencing it.
    return pdf ? **pdf : std::vector<std::uint8_t>{};
}

// Draws the same pages with mutool at 150 dpi and compares each pair, which also relies on the
// settings' default resolution being 150.
TEST(ExportTool, PagePicturesMatchTheOtherRendererPixelForPixel) {
    TestFolder folder;
    const auto pdf = testing::pdf_bytes(3);
    const std::string input = export_write_bytes(folder.path() / "input.pdf", pdf);
    const fs::path out = folder.path() / "out";
    fs::create_directory(out);
    ExportFixture f(pdf);
    EXPECT_EQ(f.run(ExportKind::PagePictures, out), "Exported 3 images to " + out.string());
    EXPECT_EQ(
        export_folder_names(out),
        (std::vector<std::string>{"Report_page_1.png", "Report_page_2.png", "Report_page_3.png"}));
    // Counts from 1, as both the exported names and mutool's page argument do.
    for (int page = 1; page <= 3; ++page) {
        const std::string theirs =
            (folder.path() / ("mutool_" + std::to_string(page) + ".png")).string();
        const std::string drawn = testing::command_output(
            "mutool draw -q -r 150 -o '" + theirs + "' '" + input + "' " + std::to_string(page));
        // Without mutool's picture there is nothing to compare with, so this ends the test instead
        // of going on.
        ASSERT_NE(drawn.find("exit 0"), std::string::npos) << drawn;
        const std::string ours = (out / ("Report_page_" + std::to_string(page) + ".png")).string();
        // The AE metric is the number of pixels that differ, and the fuzz lets colours within 1%
        // pass as equal. An output that starts with "0" therefore means no pixel is further off.
        const std::string compared = testing::command_output("compare -metric AE -fuzz 1% '" +
                                                             ours + "' '" + theirs + "' null:");
        EXPECT_TRUE(compared.starts_with("0")) << compared;
    }
}

TEST(ExportTool, JpegAndTiffPicturesAreReadableAtTheirResolution) {
    const struct {
        std::uint8_t format;
        const char* file;
        const char* identified;
    } cases[] = {{1, "Report_page_1.jpg", "JPEG 417x209"},
                 {2, "Report_page_1.tif", "TIFF 417x209"}};
    for (const auto& c : cases) {
        // Adds the case's file name to any failure inside the loop, since both cases share the
        // same expectations.
        SCOPED_TRACE(c.file);
        // A new folder for each case, so neither sees files the other wrote.
        TestFolder folder;
        ExportFixture f(testing::pdf_bytes(1));
        f.settings.export_format = c.format;
        EXPECT_EQ(f.run(ExportKind::PagePictures, folder.path()),
                  "Exported 1 image to " + folder.path().string());
        const std::string identified =
            testing::command_output("identify '" + (folder.path() / c.file).string() + "'");
        EXPECT_NE(identified.find(c.identified), std::string::npos) << identified;
    }
}

TEST(ExportTool, TextHoldsThePagesWordsSeparatedByFormFeeds) {
    TestFolder folder;
    const auto pdf = engine::testing::text_pages(3);
    const std::string input = export_write_bytes(folder.path() / "input.pdf", pdf);
    const fs::path out = folder.path() / "out";
    fs::create_directory(out);
    ExportFixture f(pdf);
    EXPECT_EQ(f.run(ExportKind::Text, out), "Exported the text of 3 pages to " + out.string());
    std::ifstream in(out / "Report.txt", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string ours((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The form feed stands between pages and not after the last one, so three pages hold two.
    EXPECT_EQ(ours, "Page 1\n\fPage 2\n\fPage 3\n");
    const std::string theirs = testing::command_output("pdftotext -q '" + input + "' -");
    // The other program's text is searched just for the words, not compared whole, so differences
    // in spacing or line ends don't matter.
    for (const char* word : {"Page 1", "Page 2", "Page 3"})
        EXPECT_NE(theirs.find(word), std::string::npos) << word;
    EXPECT_EQ(std::ranges::count(ours, '\f'), 2);
}

TEST(ExportTool, AllImagesAreThoseThePdfHolds) {
    TestFolder folder;
    const auto pdf = export_pictures_pdf(folder);
    const std::string input = export_write_bytes(folder.path() / "input.pdf", pdf);
    const fs::path out = folder.path() / "out";
    fs::create_directory(out);
    ExportFixture f(pdf);
    EXPECT_EQ(f.run(ExportKind::AllImages, out), "Exported 2 images to " + out.string());
    const std::vector<std::string> names = export_folder_names(out);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Report_Page_1_Image_0001.png");
    // The image number runs on over the pages: the single image of page 2 is 0002, not 0001. Its
    // extension shows that the JPEG was not turned into a PNG.
    EXPECT_EQ(names[1], "Report_Page_2_Image_0002.jpg");
    // pdfimages lists each image on a line of its own: page, number, "image".
    const std::string listed = testing::command_output("pdfimages -list '" + input + "'");
    // The leading line break and the fixed word "image" tie a match to one row of the list, and
    // the size after it must be 120 by 80, so headings and other sizes are not counted.
    const std::regex image_line(R"(\n\s+\d+\s+\d+\s+image\s+120\s+80\s)");
    EXPECT_EQ(std::distance(std::sregex_iterator(listed.begin(), listed.end(), image_line),
                            std::sregex_iterator()),
              2)
        << listed;
    for (const std::string& name : names) {
        const std::string identified =
            testing::command_output("identify '" + (out / name).string() + "'");
        EXPECT_NE(identified.find("120x80"), std::string::npos) << identified;
    }
}

// Asks for 1200 dpi on a page of 612 by 792 points, whose limit is about 744.7. That is well below
// 1199.5, so the page is counted as reduced and the message shows the limit without its fraction.
TEST(ExportTool, APageTooLargeForTheResolutionSaysWhatItWasDrawnAt) {
    TestFolder folder;
    ExportFixture f(render::fixtures::make_pdf({{"/MediaBox [0 0 612 792]", "<< >>", ""}}));
    f.settings.export_dpi = 1200;
    EXPECT_EQ(f.run(ExportKind::PagePictures, folder.path()),
              "Exported 1 image (1 at 744 dpi, the largest size they can be drawn at) to " +
                  folder.path().string());
    EXPECT_NEAR(page_draw_limit_dpi({612, 792}, 1200), 744.7, 0.1);
    // Below the limit the resolution asked comes back unchanged, so such an export would carry no
    // note.
    EXPECT_NEAR(page_draw_limit_dpi({612, 792}, 300), 300, 0.001);
}

TEST(ExportTool, AFileAlreadyInTheFolderStaysAndTheNewOneGetsTheNextName) {
    TestFolder folder;
    const fs::path old = folder.path() / "Report_page_1.png";
    std::ofstream(old) << "the user's own file";
    ExportFixture f(testing::pdf_bytes(1));
    EXPECT_EQ(f.run(ExportKind::PagePictures, folder.path()),
              "Exported 1 image to " + folder.path().string());
    // The new file sorts first because a space comes before a full stop.
    EXPECT_EQ(export_folder_names(folder.path()),
              (std::vector<std::string>{"Report_page_1 (2).png", "Report_page_1.png"}));
    std::ifstream in(old);
    // The names alone would not show an overwritten file, so the old content is read back as well.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own file");
}

TEST(ExportTool, AWriteThatFailsStopsTheExportAndSaysWhichFile) {
    // The chosen "folder" is a file, so no picture can be written in it.
    TestFolder folder;
    const fs::path not_a_folder = folder.path() / "notes.txt";
    std::ofstream(not_a_folder) << "a file";
    ExportFixture f(testing::pdf_bytes(5));
    const std::string message = f.run(ExportKind::PagePictures, not_a_folder);
    // Five pages were asked for, but the message names the first, so the export stopped there.
    // What follows the name is the system's own wording and is left open.
    EXPECT_TRUE(message.starts_with("Export stopped: Report_page_1.png: ")) << message;
    EXPECT_TRUE(message.ends_with(" to " + not_a_folder.string())) << message;
    EXPECT_EQ(export_folder_names(folder.path()), std::vector<std::string>{"notes.txt"});
}

TEST(ExportTool, FileNamesFollowTheBaseAndThePageCount) {
    EXPECT_EQ(page_picture_name("Report", 0, PictureFormat::Png), "Report_page_1.png");
    EXPECT_EQ(page_picture_name("Report", 11, PictureFormat::Jpeg), "Report_page_12.jpg");
    EXPECT_EQ(page_picture_name("Report", 1, PictureFormat::Tiff), "Report_page_2.tif");
    // Index 6 is page 7, padded to the three digits of 120, while the image number is padded to
    // four.
    EXPECT_EQ(embedded_image_name("Scan", 6, 120, 1, "jpg"), "Scan_Page_007_Image_0001.jpg");
    // Four digits are a minimum: 12345 is written out in full. With 9 pages the page number gets
    // no padding.
    EXPECT_EQ(embedded_image_name("Scan", 0, 9, 12345, "png"), "Scan_Page_1_Image_12345.png");
}

// Where a held export waits until the test opens it.
struct ExportGate {
    // Guards open, which the test's thread sets and the worker's thread reads.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;

    void let_go() {
        {
            // Setting the flag under the lock means a worker that has just seen it false is
            // already waiting when the notification comes, and can't miss it.
            const std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

// An export held at `progress` until its gate opens; then, unless asked to
// stop, it writes `file` (when given) and ends with `message`.
ExportRun held_export(std::shared_ptr<ExportGate> gate, ExportCount progress, std::string message,
                      std::optional<fs::path> file = std::nullopt) {
    // The worker captures everything by value, the shared gate included, so the gate lives as long
    // as the thread that may be waiting on it.
    return start_tool_run<ExportCount, std::string>(
        "test-export",
        [=](const ExportReporter& report) {
            report(progress);
            {
                std::unique_lock lock(gate->mutex);
                // The condition covers a gate opened before the wait began as well as a wake-up
                // without cause.
                gate->changed.wait(lock, [&] { return gate->open; });
            }
            // A false answer means the run was asked to stop, and then the file is not written.
            // The file's presence thus proves that the worker was left to finish.
            if (!report({progress.total, progress.total})) return std::string("stopped");
            if (file) std::ofstream(*file) << "picture";
            return message;
        },
        [](const std::string& e) { return e; }, {});
}

// Frames until `reached` holds, for at most 30 seconds.
template <typename Reached>
void poll_exports_until(const ExportScope& scope, Reached reached) {
    // Running out of time is not reported here: the loop just ends, so callers check the state
    // again afterwards.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!reached() && std::chrono::steady_clock::now() < deadline) {
        poll_exports(scope);
        std::this_thread::sleep_for(1ms);
    }
}

TEST(ExportTool, TheFrameShowsTheCountThenTheMessage) {
    auto gate = std::make_shared<ExportGate>();
    ExportRuns runs;
    NoticeState notice;
    // Needs a name of its own because ExportScope keeps a reference to the pointer; a temporary
    // would be gone by the first poll.
    const std::shared_ptr<ShellContext> no_shell;
    track_export(runs, held_export(gate, {2, 5}, "Exported 5 images to /x"));
    const ExportScope scope{runs, notice, no_shell};
    poll_exports_until(scope, [&] { return notice.notice == "Exporting… 2 of 5"; });
    EXPECT_EQ(notice.notice.value_or(""), "Exporting… 2 of 5");
    gate->let_go();
    // The run leaves tracked in the same poll that sets the final message, so the text can be
    // checked as soon as this returns.
    poll_exports_until(scope, [&] { return !runs.tracked; });
    EXPECT_EQ(notice.notice.value_or(""), "Exported 5 images to /x");
    EXPECT_FALSE(runs.tracked);
}

TEST(ExportTool, ANewerExportTakesTheNoticeWhileTheEarlierOneStillWritesItsFiles) {
    TestFolder folder;
    const fs::path earlier_file = folder.path() / "Report_page_1.png";
    auto earlier = std::make_shared<ExportGate>();
    auto newer = std::make_shared<ExportGate>();
    ExportRuns runs;
    NoticeState notice;
    const std::shared_ptr<ShellContext> no_shell;
    const ExportScope scope{runs, notice, no_shell};
    track_export(runs, held_export(earlier, {2, 5}, "Exported 5 images to /earlier", earlier_file));
    poll_exports_until(scope, [&] { return notice.notice == "Exporting… 2 of 5"; });
    // Moves the earlier run, still waiting at its gate, into replaced; from here on the notice
    // follows the newer one.
    track_export(runs, held_export(newer, {1, 3}, "Exported 3 images to /newer"));
    poll_exports_until(scope, [&] { return notice.notice == "Exporting… 1 of 3"; });
    EXPECT_EQ(notice.notice.value_or(""), "Exporting… 1 of 3");

    // The newer export ends first, so the earlier one finishes with no export tracked. Even then
    // its message must not reach the notice.
    newer->let_go();
    poll_exports_until(scope, [&] { return !runs.tracked; });
    EXPECT_EQ(notice.notice.value_or(""), "Exported 3 images to /newer");

    earlier->let_go();
    poll_exports_until(scope, [&] { return runs.replaced.empty(); });
    EXPECT_TRUE(runs.replaced.empty()) << "the earlier export has ended";
    EXPECT_TRUE(fs::exists(earlier_file)) << "and was not stopped";
    EXPECT_EQ(notice.notice.value_or(""), "Exported 3 images to /newer")
        << "neither its progress nor its message is shown";
}

// An empty list of paths is how a cancelled picker answers. Neither a run nor a notice may come of
// it, not even a count of 0.
TEST(ExportTool, ACancelledFolderDialogStartsNothing) {
    ExportRuns runs;
    NoticeState notice;
    const std::shared_ptr<ShellContext> no_shell;
    ExportFixture f(testing::pdf_bytes(1));
    start_export_in_chosen_folder({runs, notice, no_shell}, f.request(ExportKind::Text), {});
    EXPECT_FALSE(runs.tracked);
    EXPECT_FALSE(notice.notice);
}

}  // namespace
}  // namespace ts::ui
