#include "ui/files/file_picker.hpp"

#include <signal.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/thread_name.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/process/child_program.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The one dialog thread of the process and the program it runs. The thread
// is kept so that exit can end the program and join it.
struct PickerThread {
    std::mutex lock;
    std::jthread thread;
    std::atomic<pid_t> child{0};
    // Up while close() ends the dialog: a program that starts meanwhile,
    // before close() could see its pid, is ended by its thread.
    std::atomic<bool> closing{false};

    ~PickerThread() { close(); }
    void close() {
        const std::lock_guard guard(lock);
        closing = true;
        if (const pid_t pid = child.load(); pid > 0) ::kill(pid, SIGTERM);
        if (thread.joinable()) thread.join();
        closing = false;
    }
    void started(pid_t pid) {
        child = pid;
        if (closing) ::kill(pid, SIGTERM);
    }
};

PickerThread& picker() {
    static PickerThread instance;
    return instance;
}

constexpr std::size_t kMaxPickerOutput = 1 << 20;

// Runs the dialog program and waits for it: its paths (none when cancelled),
// or the errno of a program that could not start.
std::expected<std::vector<std::string>, int> run_picker_program(const FileDialogRequest& request) {
    ChildProgram program;
    program.argv = picker_arguments(request);
    program.capture_output = true;
    program.max_output = kMaxPickerOutput;
    program.started = [](pid_t pid) { picker().started(pid); };
    const auto outcome = run_child_program(program);
    picker().child = 0;
    if (!outcome) return std::unexpected(outcome.error());
    if (!outcome->exited || outcome->exit_code != 0) return std::vector<std::string>{};
    return picked_paths(request.kind, outcome->output);
}

bool binds(std::uint8_t purpose) { return purpose == 0 || purpose == 2 || purpose == 3; }

}  // namespace

std::vector<std::string> picker_arguments(const FileDialogRequest& request) {
    const FileDialogOptions& options = request.options;
    std::vector<std::string> argv{"zenity", "--file-selection"};
    if (options.title) argv.push_back("--title=" + *options.title);
    switch (request.kind) {
        case FileDialogKind::OpenFile:
            break;
        case FileDialogKind::OpenFiles:
            argv.push_back("--multiple");
            argv.push_back("--separator=\n");
            break;
        case FileDialogKind::PickFolder:
            argv.push_back("--directory");
            break;
        case FileDialogKind::SaveFile:
            argv.push_back("--save");
            argv.push_back("--confirm-overwrite");
            break;
    }
    // zenity starts in the folder of --filename and, saving, proposes its name.
    std::string start;
    if (options.starting_directory) start = *options.starting_directory + "/";
    if (request.kind == FileDialogKind::SaveFile && options.suggested_name)
        start += *options.suggested_name;
    if (!start.empty()) argv.push_back("--filename=" + start);
    for (const FileFilter& filter : options.filters) {
        std::string patterns;
        for (const std::string& extension : filter.extensions) patterns += " *." + extension;
        argv.push_back("--file-filter=" + filter.name + " |" + patterns);
    }
    return argv;
}

std::vector<std::string> picked_path_to_list(std::optional<std::string> path) {
    if (!path) return {};
    return {std::move(*path)};
}

std::vector<std::string> picked_paths(FileDialogKind kind, std::string output) {
    if (kind != FileDialogKind::OpenFiles) {
        if (output.ends_with('\n')) output.pop_back();
        return picked_path_to_list(output.empty() ? std::nullopt
                                                  : std::optional(std::move(output)));
    }
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        if (end > start) paths.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

void start_file_dialog(FileTransfers& transfers, NoticeState& notice,
                       std::weak_ptr<ShellContext> shell, FileDialogRequest request,
                       PickBinding binding, PickAction then) {
    const std::shared_ptr<FileLists> lists = transfers.file_lists;
    if (lists->file_dialog_open.exchange(true)) {
        set_status_message(notice, kAnotherDialogOpen, {});
        return;
    }
    FilePick pick{binding, {}, std::move(then)};
    pick.answers_cancel = request.answers_cancel;
    if (transfers.preset_file_answer) {
        pick.paths = *transfers.preset_file_answer;
        pick.preset = true;
        queue_file_pick(*lists, std::move(pick));
        return;
    }
    PickerThread& state = picker();
    const std::lock_guard guard(state.lock);
    // The flag is down only once the last dialog has ended, so this waits
    // at most for its thread to queue its pick.
    if (state.thread.joinable()) state.thread.join();
    const std::weak_ptr<ShellContext> context = std::move(shell);
    try {
        state.thread =
            std::jthread([lists, context, pick = std::move(pick), request = std::move(request),
                          busy = FileDialogGuard(lists, context)]() mutable {
                base::set_thread_name("file-picker");
                auto paths = run_picker_program(request);
                if (!paths) {
                    lists->open_failures.push(
                        {std::string(tr("the file dialog")), std::strerror(paths.error())});
                    return;  // the guard clears the flag; the continuation goes unrun
                }
                pick.paths = std::move(*paths);
                // Down before the pick shows, so its continuation may open
                // the next dialog.
                release_file_dialog_guard(busy);
                queue_file_pick(*lists, std::move(pick));
                if (auto shell = context.lock()) shell->request_repaint();
            });
    } catch (const std::system_error&) {
        lists->file_dialog_open = false;
        set_status_message(notice, kPickerFailed, {});
    }
}

void show_file_picker(FileTransfers& transfers, NoticeState& notice,
                      std::weak_ptr<ShellContext> shell, const Documents& documents,
                      std::uint8_t purpose, std::uint64_t target, FileDialogOptions options,
                      bool several) {
    start_file_dialog(
        transfers, notice, std::move(shell),
        {several ? FileDialogKind::OpenFiles : FileDialogKind::OpenFile, std::move(options)},
        binds(purpose) ? binding_for_active_document(documents) : PickBinding{},
        PurposePick{purpose, target});
}

std::vector<FileFilter> open_dialog_filters() {
    return {
        {"PDF", {"pdf"}},
        {std::string(tr("Images and text (converted to PDF)")),
         {"png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx", "txt", "text"}}};
}

void close_file_picker() { picker().close(); }

}  // namespace ts::ui
