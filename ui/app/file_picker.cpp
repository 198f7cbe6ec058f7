/*
 * Shows a file dialog by running a separate program on a background thread, so the interface goes
 * on while the user chooses. show_file_picker claims the single dialog slot, builds a pick with
 * the guard of the active document and starts the thread. The thread waits for the program, puts
 * the paths into the pick, pushes it on the shared list, frees the slot and asks for a repaint.
 * Closing signals the program, then joins the thread.
 */
#include "ui/app/file_picker.hpp"

#include <signal.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/thread_name.hpp"
#include "ui/app/app.hpp"
#include "ui/app/file_drops.hpp"
#include "ui/app/notice.hpp"
#include "ui/app/opening.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/process/child_program.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

// The one dialog thread of the process and the program it runs.
struct PickerThread {
    // Guards the thread handle. The dialog thread must not take it, since close() holds it while
    // joining and both would wait forever; that is why open and child are atomics.
    std::mutex lock;
    std::jthread thread;
    std::atomic<bool> open{false};
    std::atomic<pid_t> child{0};

    ~PickerThread() { close(); }
    void close() {
        const std::lock_guard guard(lock);
        // The test for a positive pid matters: 0 means no program is running, and kill() with 0
        // would signal the whole process group. The signal comes before the join, which otherwise
        // waits for the user to finish.
        if (const pid_t pid = child.load(); pid > 0) ::kill(pid, SIGTERM);
        if (thread.joinable()) thread.join();
    }
};

PickerThread& picker() {
    static PickerThread instance;
    return instance;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty lines are skipped and a last line without a newline is kept: "a\n\nb" gives "a" and
    // "b", as the second newline is found at its own start.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

constexpr std::size_t kMaxPickerOutput = 1 << 20;

}  // namespace

std::vector<std::string> picker_arguments(const PickerDialog& dialog) {
    // The newline separator is what split_lines expects; zenity's default, a vertical bar, may
    // occur in a file name.
    std::vector<std::string> argv{"zenity", "--file-selection", "--title=" + dialog.title,
                                  "--separator=\n"};
    if (dialog.multiple) argv.push_back("--multiple");
    if (dialog.save_as) {
        argv.push_back("--save");
        argv.push_back("--confirm-overwrite");
        argv.push_back("--filename=" + *dialog.save_as);
    }
    for (const FileFilter& filter : dialog.filters) {
        // Each pattern brings its own leading space, so PDF with the extension pdf becomes
        // "--file-filter=PDF | *.pdf".
        std::string patterns;
        for (const std::string& extension : filter.extensions) patterns += " *." + extension;
        argv.push_back("--file-filter=" + filter.name + " |" + patterns);
    }
    return argv;
}

std::optional<std::vector<std::string>> run_picker_program(const std::vector<std::string>& argv,
                                                           std::string& error) {
    ChildProgram program;
    program.argv = argv;
    program.capture_output = true;
    program.max_output = kMaxPickerOutput;
    // The pid is published once the program starts so that close() can end it, and set back to 0
    // afterwards so that a reused pid is not signalled.
    program.started = [](pid_t pid) { picker().child = pid; };
    const auto outcome = run_child_program(program);
    picker().child = 0;
    if (!outcome) {
        error = std::strerror(outcome.error());
        return std::nullopt;
    }
    // A non-zero exit code or an end by signal counts as a cancel, so a dialog ended by close()
    // also yields no paths.
    if (!outcome->exited || outcome->exit_code != 0) return std::vector<std::string>{};
    return split_lines(outcome->output);
}

std::optional<std::string> show_file_picker(App& app, PickContinuation then, PickerDialog dialog) {
    PickerThread& state = picker();
    // Testing and setting in one step keeps two callers from both getting the slot. From here on
    // each way out has to lower the flag again: the preset answer, the thread and the catch block
    // do so.
    if (state.open.exchange(true)) return std::string(tr(kAnotherDialogOpen));
    app.file_dialog_open = true;
    FilePick pick{guard_for_active_document(app), {}, std::move(then)};
    if (app.preset_file_answer) {
        pick.paths = *app.preset_file_answer;
        app.file_lists->file_picks.push(std::move(pick));
        state.open = false;
        return std::nullopt;
    }
    const std::lock_guard guard(state.lock);
    // The slot was free, so an earlier thread is at its last statements at most and this join is
    // short.
    if (state.thread.joinable()) state.thread.join();  // the last dialog has ended
    // The thread must not keep the window's context alive, so it holds a weak pointer and skips
    // the repaint if the context is gone. It has its own pointer to the lists and does not touch
    // the App.
    std::weak_ptr<ShellContext> context = app.gui_context;
    try {
        state.thread = std::jthread([lists = app.file_lists, context, pick = std::move(pick),
                                     argv = picker_arguments(dialog), &state]() mutable {
            base::set_thread_name("file-picker");
            std::string error;
            auto paths = run_picker_program(argv, error);
            if (!paths) {
                // The failure is reported separately, and the pick still goes out with no paths,
                // so that the dialog gets an answer like a cancelled one.
                lists->open_failures.push({std::string(tr("the file dialog")), error});
                paths.emplace();
            }
            pick.paths = std::move(*paths);
            // The pick is pushed before the slot is freed, so a later dialog cannot overtake it,
            // and before the repaint, so the next frame can find it.
            lists->file_picks.push(std::move(pick));
            state.open = false;
            if (auto shell = context.lock()) shell->request_repaint();
        });
    } catch (const std::system_error& error) {
        // No thread was made, so nothing else would lower these flags, and later dialogs would be
        // refused.
        state.open = false;
        app.file_dialog_open = false;
        return std::string(error.what());
    }
    return std::nullopt;
}

std::vector<FileFilter> open_dialog_filters() {
    return {{"PDF", {"pdf"}},
            {std::string(tr("Images and text (converted to PDF)")),
             {"png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx", "txt",
              "text"}}};
}

void show_open_dialog(App& app) {
    app.content_shown = true;
    PickerDialog dialog{std::string(tr("Open")), open_dialog_filters(), true, std::nullopt};
    auto opened = [](App& into, const std::vector<std::string>& paths) {
        for (const std::string& path : paths) open_paths(into, path);
    };
    if (auto refusal = show_file_picker(app, opened, std::move(dialog)))
        set_notice_text(app, *refusal);
}

PickContinuation open_picked_file_then_run(std::string command_id) {
    return [command_id = std::move(command_id)](App& app, const std::vector<std::string>& paths) {
        // Only the first path is opened and carries the command; after a cancel the command is not
        // passed on either.
        if (!paths.empty()) open_paths(app, paths.front(), command_id);
    };
}

void close_file_picker() { picker().close(); }

}  // namespace ts::ui
