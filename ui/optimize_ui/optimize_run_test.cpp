// Optimizer runs in real frames of the App: the progress notice through the
// phases, a second start, Cancel, a failing or throwing optimizer, a tab
// closed during the run, a copy that is not smaller, and a real run over a
// test-built scan whose copy qpdf, pdfimages and pdftotext read.
#include "ui/optimize_ui/optimize_run.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "cos/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/optimize_ui/optimize_area.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/widgets/formatting.hpp"

namespace ts::ui {
namespace {

using engine::EngineError;

// The optimizer's entries as the program calls them: the command, the
// dialog's OK and the frame's poll.
void start_reduce_file_size(App& app) {
    // The overloads for App hide the functions of the same name in ts::ui from ordinary lookup.
    // The call below still finds the right one through its arguments, whose types belong to
    // ts::ui.
    AreaScope scope = area_scope(app);
    start_reduce_file_size(scope.edit_scope(), optimize_scope(app.optimize, scope));
}

// Goes through the dialog table instead of calling start_optimization, so the entry's before_close
// hook is tested as well. The flag has to be set first, because the hook does nothing without it.
void start_optimization_from_dialog(App& app) {
    DialogFrame frame;
    app.optimize.dialog_confirmed = true;
    find_dialog_entry(optimize_dialogs(), Dialog::Optimize)
        ->before_close(app.optimize, area_scope(app), frame);
}

// The temporary scopes live until the end of the full expression, which is long enough for the
// references that OptimizeScope holds.
void poll_optimization(App& app) { poll_optimization(optimize_scope(app.optimize, area_scope(app))); }

std::string file_bytes_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A letter page with a line of text and a 900 × 900 grayscale scan drawn
// 3 inches wide: 300 ppi.
std::string ledger_scan_pdf() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources "
               "<< /Font << /F1 5 0 R >> /XObject << /Scan 6 0 R >> >> >>");
    // The matrix stretches the image to 216 points, which is 3 inches at 72 points each; 900
    // samples over 3 inches make the 300 ppi.
    pdf.stream(4, "",
               "BT /F1 18 Tf 72 720 Td (Quarterly scan of the ledger) Tj ET\n"
               "q 216 0 0 216 72 400 cm /Scan Do Q\n");
    pdf.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string samples(900 * 900, '\0');
    // A ramp from left to right with a small step from row to row. Values run from 40 to 40 + 149
    // + 18 = 207, so each fits a byte. Nothing here is random: the tests build the file again to
    // compare bytes with it.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<char>(40 + (i % 900) * 150 / 900 + ((i / 900) % 7) * 3);
    pdf.stream(6,
               "/Type /XObject /Subtype /Image /Width 900 /Height 900 /ColorSpace /DeviceGray "
               "/BitsPerComponent 8",
               samples);
    // The size is 7 because the table counts entry 0 besides the six objects.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 7 /Root 1 0 R"));
    const auto bytes = pdf.bytes();
    return std::string(bytes->begin(), bytes->end());
}

// An optimizer standing in for the engine's: it reports removing user
// data and image 2 of 3, then waits for the gate (or a stop), then answers
// as told.
struct OptimizerGate {
    // The test thread and the worker both use these flags while a run is going, hence the atomics.
    // copy_size is a plain number, so it must be set before the run starts.
    std::atomic<bool> open = false;
    std::atomic<bool> waiting = false;
    std::atomic<bool> throw_text = false;
    std::atomic<bool> throw_other = false;
    std::uint64_t copy_size = 10;
};

Optimizer gated_optimizer(std::shared_ptr<OptimizerGate> gate) {
    // The gate is captured as a shared pointer, so it stays valid for as long as the worker holds
    // the optimizer.
    return [gate](engine::OptimizeJob,
                  const engine::OptimizeReporter& report) -> engine::OptimizationOutcome {
        const auto cancelled = [] {
            return engine::OptimizationOutcome(
                std::unexpected(EngineError::of(EngineError::Kind::Cancelled)));
        };
        if (!report(engine::RemovingUserData{})) return cancelled();
        if (!report(optimize::OptimizeProgress{optimize::ImagesProgress{1, 3}})) return cancelled();
        // Set after both reports, so a test that sees it knows that image 2 of 3 has been
        // reported.
        gate->waiting = true;
        while (!gate->open) {
            // Reporting again on each turn is what lets a cancel end the wait: the optimizer
            // learns of it only from the reporter's answer.
            if (!report(optimize::OptimizeProgress{optimize::ImagesProgress{1, 3}}))
                return cancelled();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Both throws leave the optimizer on the worker, so they test that an exception ends as an
        // outcome with a text.
        if (gate->throw_text) throw std::runtime_error("the image pass broke");
        if (gate->throw_other) throw 42;
        engine::OptimizationResult result;
        // The bytes are no PDF. The tests that use the gate look only at the copy's size and at
        // whether it was saved.
        result.bytes = cos::share_bytes(cos::Bytes(gate->copy_size, 'x'));
        return result;
    };
}

struct OptimizeFrames : AppFrames {
    TestFolder folder;
    std::shared_ptr<OptimizerGate> gate = std::make_shared<OptimizerGate>();
    std::string original;

    void open_scan() {
        start();
        app.synchronous_work = true;
        original = testing::write_file(folder.path() / "ledger.pdf", ledger_scan_pdf());
        open_paths(area_scope(app), original);
        ASSERT_EQ(app.documents.tabs.size(), 1u);
    }
    // Must come before the start, since a run takes its copy of the optimizer at that moment.
    void use_gate() { app.optimize.optimizer = gated_optimizer(gate); }

    template <typename Condition>
    bool frames_until(Condition done) {
        // The deadline turns a run that never ends into a failed test instead of a hanging one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Drawing frames is what moves a run forward here, because its state is polled from
            // the frame. Sleeping alone would never see the run end.
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool run_ended() {
        // The poll that clears the run also reports its outcome before it returns, so the notice
        // can be read as soon as this is true.
        return frames_until([&] { return !app.optimize.run.has_value(); });
    }
    std::string notice() const { return app.notice.notice.value_or(""); }
    std::string progress() const { return app.progress_notice ? app.progress_notice->message : ""; }
};

// Besides the plain phases, the table covers more images done than there are (9 of 4), no images
// at all, and a cancel, which changes the text but not the fraction.
TEST(OptimizeRun, TheProgressNoticeOfEachPhase) {
    const struct {
        OptimizeProgress progress;
        bool cancelling;
        const char* text;
        float fraction;
    } cases[] = {
        {{0, 0, 0}, false, "Optimizing… removing user data", 0.0f},
        {{1, 0, 0}, false, "Optimizing… merging image fragments", 0.03f},
        {{2, 0, 4}, false, "Optimizing… image 1 of 4", 0.05f},
        {{2, 1, 4}, false, "Optimizing… image 2 of 4", 0.2375f},
        {{2, 4, 4}, false, "Optimizing… image 4 of 4", 0.8f},
        {{2, 9, 4}, false, "Optimizing… image 4 of 4", 0.8f},
        {{2, 0, 0}, false, "Optimizing… image 1 of 1", 0.8f},
        {{3, 0, 0}, false, "Optimizing… cleaning up", 0.8f},
        {{4, 0, 0}, false, "Optimizing… merging identical objects", 0.85f},
        {{5, 0, 0}, false, "Optimizing… writing the copy", 0.9f},
        {{2, 1, 4}, true, "Cancelling…", 0.2375f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ProgressNotice notice = optimize_progress_notice(c.progress, c.cancelling);
        EXPECT_EQ(notice.message, c.text);
        // The image fractions are computed in floating point, so the comparison allows for
        // rounding.
        EXPECT_FLOAT_EQ(notice.fraction, c.fraction);
        EXPECT_EQ(notice.cancellable, !c.cancelling);
    }
}

// Two types are called OptimizeProgress. The using declaration picks the optimizer's variant, so
// the notice's own record has to be written with ui:: in front.
TEST(OptimizeRun, TheEnginesPhasesMapInOrder) {
    using optimize::OptimizeProgress;
    EXPECT_EQ(optimize_progress_of(engine::RemovingUserData{}).phase, 0);
    EXPECT_EQ(optimize_progress_of(OptimizeProgress{optimize::MergingFragmentsProgress{}}).phase,
              1);
    EXPECT_EQ(optimize_progress_of(OptimizeProgress{optimize::ImagesProgress{2, 5}}),
              (ui::OptimizeProgress{2, 2, 5}));
    EXPECT_EQ(optimize_progress_of(OptimizeProgress{optimize::CleaningUpProgress{}}).phase, 3);
    EXPECT_EQ(optimize_progress_of(engine::MergingIdenticalObjects{}).phase, 4);
    EXPECT_EQ(optimize_progress_of(engine::WritingCopy{}).phase, 5);
}

// The cases sit on both sides of each change of unit. The unit follows the exact byte count and
// not the rounded figure, so one byte below a megabyte still reads "1024.0 KB".
TEST(OptimizeRun, SizesAsTheNoticesShowThem) {
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {{1, "1 byte"},
                 {1023, "1023 bytes"},
                 {1024, "1.0 KB"},
                 {1'048'575, "1024.0 KB"},
                 {1'048'576, "1.0 MB"}};
    for (const auto& c : cases) EXPECT_EQ(byte_size_text(c.bytes), c.text);
}

TEST(OptimizeRun, ASecondStartWaitsCancelStopsAndNoCopyIsOffered) {
    OptimizeFrames frames;
    frames.open_scan();
    frames.use_gate();
    start_reduce_file_size(frames.app);
    ASSERT_TRUE(frames.app.optimize.run);
    ASSERT_TRUE(frames.frames_until([&] { return frames.gate->waiting.load(); }));
    // The worker may have set the flag after the last frame's poll. One more frame makes sure that
    // the notice shows the report for image 2.
    frames.frame();
    EXPECT_EQ(frames.progress(), "Optimizing… image 2 of 3");
    // One of three images is done, so the fraction is 0.05 + 0.25 = 0.3.
    EXPECT_FLOAT_EQ(frames.app.progress_notice->fraction, 0.05f + 0.75f / 3.0f);
    EXPECT_TRUE(frames.app.progress_notice->cancellable);

    // The second start is of the other kind, Advanced during a Reduce, and is refused all the
    // same.
    start_optimization_from_dialog(frames.app);
    EXPECT_EQ(frames.notice(), "Optimization is already running");
    EXPECT_TRUE(frames.app.optimize.run);

    // What the progress notice's Cancel button calls.
    request_optimization_cancel(optimization_cancel(frames.app.optimize));
    frames.frame();
    ASSERT_TRUE(frames.run_ended());
    EXPECT_EQ(frames.notice(), "Optimization cancelled");
    EXPECT_FALSE(frames.app.progress_notice);
    EXPECT_FALSE(frames.app.transfers.file_lists->file_dialog_open) << "no save dialog";
    EXPECT_EQ(file_bytes_text(frames.original), ledger_scan_pdf()) << "the file is as it was";
    // The single entry is the opened file itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(frames.folder.path()), {}), 1)
        << "nothing was written beside it";
}

TEST(OptimizeRun, CancellingShowsItUntilTheWorkerStops) {
    OptimizeFrames frames;
    frames.open_scan();
    frames.use_gate();
    start_reduce_file_size(frames.app);
    ASSERT_TRUE(frames.frames_until([&] { return frames.gate->waiting.load(); }));
    cancel_optimization(frames.app.optimize);
    // The worker's next report sees the flag; until its outcome is taken
    // the notice says so, without a Cancel button.
    const OptimizeProgress progress{2, 1, 3};
    const ProgressNotice cancelling = optimize_progress_notice(progress, true);
    poll_optimization(frames.app);
    // The worker may already have stopped, in which case the poll above took the outcome and there
    // is no cancelling notice to check. Both orders are correct, so the checks depend on the run
    // still being there.
    if (frames.app.optimize.run) {
        EXPECT_EQ(frames.progress(), cancelling.message);
        EXPECT_FALSE(frames.app.progress_notice->cancellable);
    }
    ASSERT_TRUE(frames.run_ended());
    EXPECT_EQ(frames.notice(), "Optimization cancelled");
}

TEST(OptimizeRun, AFailingOptimizerIsReportedWithItsText) {
    const struct {
        const char* name;
        std::function<void(OptimizerGate&)> make;
        const char* notice;
    } cases[] = {
        {"an exception with a text", [](OptimizerGate& g) { g.throw_text = true; },
         "Couldn't optimize the file: the image pass broke"},
        {"something else thrown", [](OptimizerGate& g) { g.throw_other = true; },
         "Couldn't optimize the file: unknown error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptimizeFrames frames;
        frames.open_scan();
        frames.use_gate();
        c.make(*frames.gate);
        // Opened before the start, so the optimizer passes its wait and comes straight to the
        // throw.
        frames.gate->open = true;
        start_optimization_from_dialog(frames.app);
        ASSERT_TRUE(frames.run_ended());
        EXPECT_EQ(frames.notice(), c.notice);
        EXPECT_FALSE(frames.app.progress_notice);
    }
}

TEST(OptimizeRun, ADocumentThatCannotBeRewrittenIsRefusedBeforeAnyRun) {
    OptimizeFrames frames;
    frames.start();
    frames.add_document("viewonly.pdf");  // no editable document behind it
    frames.app.documents.active_tab = 0;
    start_reduce_file_size(frames.app);
    // The job could not be built, so the failure is reported inside the start itself and no frame
    // is needed.
    EXPECT_FALSE(frames.app.optimize.run);
    EXPECT_EQ(frames.notice(), "Couldn't optimize the file: this document can't be edited: ")
        << frames.notice();
}

TEST(OptimizeRun, ATabClosedDuringTheRunDropsItsOutcomeSilently) {
    OptimizeFrames frames;
    frames.open_scan();
    frames.use_gate();
    start_optimization_from_dialog(frames.app);
    ASSERT_TRUE(frames.frames_until([&] { return frames.gate->waiting.load(); }));
    // The optimizer is still held at the gate, so the tab is certain to close while the run is
    // going.
    close_tab(area_scope(frames.app), 0);
    // Cleared so that a notice found at the end can only have come after the tab was closed.
    frames.app.notice.notice.reset();
    frames.gate->open = true;
    ASSERT_TRUE(frames.run_ended());
    EXPECT_FALSE(frames.app.notice.notice) << frames.notice();
    EXPECT_FALSE(frames.app.transfers.file_lists->file_dialog_open);
}

TEST(OptimizeRun, AReduceCopyNoSmallerIsNotOfferedButAnAdvancedOneIs) {
    const std::uint64_t size = ledger_scan_pdf().size();
    {
        OptimizeFrames frames;
        frames.open_scan();
        frames.use_gate();
        // Exactly the size of the original: the smallest copy that a Reduce run turns away.
        frames.gate->copy_size = size;
        frames.gate->open = true;
        start_reduce_file_size(frames.app);
        ASSERT_TRUE(frames.run_ended());
        EXPECT_EQ(frames.notice(), "This file is already as small as it can be made (" +
                                       byte_size_text(size) + "). No copy was saved.");
    }
    OptimizeFrames frames;
    frames.open_scan();
    frames.use_gate();
    frames.gate->copy_size = size;
    frames.gate->open = true;
    const std::string target = (frames.folder.path() / "same.pdf").string();
    // Answers the save dialog in the user's place. It is set before the start because the dialog
    // opens as soon as the outcome is taken.
    frames.app.transfers.preset_file_answer = std::vector<std::string>{target};
    start_optimization_from_dialog(frames.app);
    // Waits for the file and not just for the end of the run, since the copy is written only after
    // the dialog's answer.
    ASSERT_TRUE(frames.frames_until([&] { return std::filesystem::exists(target); }));
    // Nothing was optimized or discarded: the notice ends at the parenthesis.
    EXPECT_EQ(frames.notice(), "Saved " + target + ": " + byte_size_text(size) + " → " +
                                   byte_size_text(size) + " (not smaller)");
}

TEST(OptimizeRun, TheCopyOfAScanIsSmallerValidAndKeepsItsText) {
    OptimizeFrames frames;
    // use_gate is not called here, so the run uses the App's own optimizer.
    frames.open_scan();
    const std::string target = (frames.folder.path() / "ledger (optimized).pdf").string();
    frames.app.transfers.preset_file_answer = std::vector<std::string>{target};
    // The dialog's defaults are the Standard preset.
    start_optimization_from_dialog(frames.app);
    ASSERT_TRUE(frames.run_ended());
    ASSERT_TRUE(frames.frames_until([&] { return std::filesystem::exists(target); }))
        << frames.notice();
    EXPECT_EQ(file_bytes_text(frames.original), ledger_scan_pdf()) << "the original is untouched";

    const std::uint64_t before = std::filesystem::file_size(frames.original);
    const std::uint64_t after = std::filesystem::file_size(target);
    // Going from 300 to 150 ppi leaves a quarter of the samples, 450 × 450 instead of 900 × 900,
    // and JPEG makes them smaller still.
    EXPECT_LT(after * 4, before);
    const auto pct = static_cast<int>(
        std::lround((1.0 - static_cast<double>(after) / static_cast<double>(before)) * 100.0));
    // The detail names one image and no discarded items, so it has a single part and no comma.
    EXPECT_EQ(frames.notice(), fmt::format("Saved {}: {} → {} ({}% smaller); 1 image optimized",
                                           target, byte_size_text(before), byte_size_text(after), pct));

    const std::string check = testing::command_output("qpdf --check '" + target + "'");
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    EXPECT_NE(check.find("exit 0"), std::string::npos) << check;
    // Compared with what the same tool reads from the original, so the test does not depend on how
    // pdftotext lays out its lines.
    EXPECT_EQ(testing::command_output("pdftotext '" + target + "' -"),
              testing::command_output("pdftotext '" + frames.original + "' -"));
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    std::istringstream images(testing::command_output("pdfimages -list '" + target + "'"));
    std::string line;
    // The list begins with a line of column names and a line of dashes; the third line is the
    // first image.
    std::getline(images, line);
    std::getline(images, line);
    std::getline(images, line);
    std::istringstream fields(line);
    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object, id;
    double x_ppi = 0;
    // "object ID" is one heading over two numbers, so twelve words come before the x-ppi value.
    fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >>
        object >> id >> x_ppi;
    EXPECT_EQ(enc, "jpeg") << line;
    // 450 samples over the same 3 inches give 150 ppi; the margin allows for rounding in the new
    // size.
    EXPECT_NEAR(x_ppi, 150.0, 2.0) << line;
}

}  // namespace
}  // namespace ts::ui
