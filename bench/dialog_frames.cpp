// Whole App frames: with no dialog, with the Keyboard shortcuts or the
// Preferences dialog open, with the About dialog's Contributors table over 1,000
// generated records, with the Split dialog cutting a 100,000-page document
// after every page, and with Comment Properties over 100,000 comments; each
// dialog's cost is its frame less the empty one.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <deque>

#include "ui/app/dialog_hub.hpp"
#include "ui/dialogs/about_dialog.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/widgets/prompt_window.hpp"

namespace {

using namespace ts::ui;

constexpr int kRecords = 1000;
constexpr std::size_t kComments = 100'000;

// Records with varied numbers and dates; the texts outlive the records.
struct GeneratedCredits {
    std::deque<std::string> texts;
    std::vector<ContributorRecord> records;
    GeneratedCredits() {
        for (int i = 0; i < kRecords; ++i) {
            const std::string_view login =
                texts.emplace_back(fmt::format("dev{:04}", (i * 7919) % kRecords));
            const std::string_view first = texts.emplace_back(
                fmt::format("20{:02}-0{}-1{}T00:00:00Z", 10 + i % 15, 1 + i % 9, i % 10));
            const std::uint64_t n = static_cast<std::uint64_t>(i);
            records.push_back({login, first, first, std::nullopt, std::nullopt, n % 37, n * 3 % 501,
                               n * 977, n * 431 % 9000, n % 5, n % 3});
        }
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    AppFrames frames;
    frames.add_document("report.pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    for (auto _ : state) frames.frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Frames with the dialog that `frames` holds open; a dialog that closes
// spoils the figure.
void time_open_dialog(benchmark::State& state, AppFrames& frames) {
    for (auto _ : state) {
        frames.frame();
        if (!frames.app.requests.dialog) state.SkipWithError("the dialog closed");
    }
}

// The App's frame with one dialog open over one document.
void run_dialog_frames(benchmark::State& state, Dialog dialog) {
    AppFrames frames;
    frames.add_document("report.pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    frames.app.requests.dialog = DialogKind{dialog, 0};
    time_open_dialog(state, frames);
}

void BM_ShortcutsFrame(benchmark::State& state) { run_dialog_frames(state, Dialog::Shortcuts); }
BENCHMARK(BM_ShortcutsFrame)->Unit(benchmark::kMicrosecond);

// Every section of the Preferences dialog with its two theme previews.
void BM_PreferencesFrame(benchmark::State& state) { run_dialog_frames(state, Dialog::Preferences); }
BENCHMARK(BM_PreferencesFrame)->Unit(benchmark::kMicrosecond);

// The App's frame and, in the same frame, the About dialog on its
// Contributors tab in table view over the generated records.
void BM_ContributorsTableFrame(benchmark::State& state) {
    AppFrames frames;
    frames.add_document("report.pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    const GeneratedCredits credits;
    ImGuiContext* imgui = frames.shell.context().imgui();
    set_about_tab(imgui, 1);
    CreditsViewState view;
    view.view = 1;
    view.sort_key = 2;
    view.ascending = false;
    set_credits_view_state(imgui, view);
    for (auto _ : state) {
        frames.shell.frame([&](ShellContext& context) {
            frame_logic(frames.app, context);
            frame_ui(frames.app, context);
            DialogOutcome outcome = fresh_outcome({Dialog::About, 0});
            PromptWindow window = prompt_window(imgui, "dialog");
            if (window.begin(dialog_width(Dialog::About)))
                about_body(imgui, outcome, credits.records, {});
            window.end();
        });
    }
}
BENCHMARK(BM_ContributorsTableFrame)->Unit(benchmark::kMicrosecond);

// The Split dialog plans its cut every frame: 100,000 parts here.
void BM_SplitEveryPageFrame(benchmark::State& state) {
    AppFrames frames;
    frames.add_document("big.pdf");
    frames.app.documents.tabs[0].pages.resize(100000, PageInfo{0, 0, 612, 792, 612, 792, 0, ""});
    frames.app.documents.tabs[0].view.page_count = 100000;
    frames.app.documents.active_tab = 0;
    frames.start();
    frames.app.dialogs.dialog_states.split = {0, 1, 2.0};
    frames.app.requests.dialog = DialogKind{Dialog::Split, 0};
    time_open_dialog(state, frames);
}
BENCHMARK(BM_SplitEveryPageFrame)->Unit(benchmark::kMicrosecond);

// Comment Properties on its Review History tab over 100,000 comments of
// the active tab's list: the key lookup and the collection of the review
// replies run every frame; the list itself is read once.
void BM_CommentPropertiesFrame(benchmark::State& state) {
    AppFrames frames;
    frames.add_document("report.pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    CommentReading& layer = frames.app.documents.tabs[0].comment_reading;
    for (std::size_t i = 0; i < kComments; ++i) {
        ts::annot::CommentRecord record;
        record.page = i / 1000;
        record.index = i % 1000;
        record.subtype = i % 10 == 9 ? "Text" : "Square";
        record.name = fmt::format("c{}", i);
        // Every tenth comment is a review reply to the one before it.
        if (i % 10 == 9) {
            record.in_reply_to = fmt::format("c{}", i - 1);
            record.state = "Accepted";
            record.author = "Reviewer";
        }
        layer.records.push_back(std::move(record));
    }
    layer.records_edit = 0;
    CommentPropsState props;
    props.original.subtype = props.edited.subtype = "Square";
    props.page = kComments / 2000;
    props.index = 998;
    props.tab = 2;
    frames.app.dialogs.comment_props = props;
    frames.app.requests.dialog = DialogKind{Dialog::CommentProps, 0};
    time_open_dialog(state, frames);
}
BENCHMARK(BM_CommentPropertiesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
