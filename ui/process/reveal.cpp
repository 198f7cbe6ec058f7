#include "ui/process/reveal.hpp"

#include <fmt/format.h>
#include <glib.h>
#include <pthread.h>

#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>

namespace ts::ui {

namespace {

constexpr std::string_view kQuoteRefused = "The file name can't be shown in the file manager";
constexpr std::string_view kRevealFailed = "Could not reveal the file in the system file manager";

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

// How long xdg-open's answer is waited for. Where it runs the file manager
// in the foreground it answers only once the file manager is closed: still
// running then, it counts as showing the folder and is reaped on a later
// frame, so that neither the call nor the exit waits for the file manager.
constexpr std::chrono::seconds kFolderOpenAnswer{3};
constexpr std::chrono::milliseconds kExitPoll{5};

// The programs that ran on past their wait, until a later frame reaps them.
std::mutex g_unreaped_mutex;
std::vector<GPid> g_unreaped;

// Runs the program found on PATH with `argv`, output discarded; true when
// it started and ended with exit code 0 or, with a wait, still runs after it.
bool run_program(const std::vector<std::string>& argv,
                 std::optional<std::chrono::milliseconds> wait = std::nullopt) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    GPid pid = 0;
    GError* error = nullptr;
    const auto flags =
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                 G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    if (!g_spawn_async(nullptr, args.data(), nullptr, flags, nullptr, nullptr, &pid, &error)) {
        g_clear_error(&error);
        return false;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + wait.value_or(std::chrono::milliseconds{0});
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, wait ? WNOHANG : 0);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return false;
        if (!wait || done < 0) continue;
        if (std::chrono::steady_clock::now() >= deadline) {
            const std::lock_guard lock(g_unreaped_mutex);
            g_unreaped.push_back(pid);
            return true;
        }
        std::this_thread::sleep_for(kExitPoll);
    }
    const bool ok = g_spawn_check_wait_status(status, &error);
    g_clear_error(&error);
    return ok;
}

void reap_ended_programs() {
    const std::lock_guard lock(g_unreaped_mutex);
    std::erase_if(g_unreaped, [](GPid pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

std::string file_uri(const std::string& path) {
    std::string uri = "file://";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            uri += ch;
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    return uri;
}

std::vector<std::string> show_items_command(const std::string& path) {
    // The URI is percent-encoded, so it cannot end the quoted string.
    return {"gdbus",
            "call",
            "--session",
            "--timeout",
            "10",
            "--dest",
            "org.freedesktop.FileManager1",
            "--object-path",
            "/org/freedesktop/FileManager1",
            "--method",
            "org.freedesktop.FileManager1.ShowItems",
            fmt::format("['{}']", file_uri(path)),
            ""};
}

std::vector<std::string> open_folder_command(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = "/";
    return {"xdg-open", folder.string()};
}

std::optional<std::string> reveal_in_file_manager(const std::string& path) {
    if (path.find('"') != std::string::npos) return std::string(kQuoteRefused);
    if (run_program(show_items_command(path))) return std::nullopt;
    if (run_program(open_folder_command(path), kFolderOpenAnswer)) return std::nullopt;
    return std::string(kRevealFailed);
}

void RevealCalls::start(std::string path, std::function<void()> done) {
    reap();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([this, path = std::move(path), done = std::move(done), ended] {
        pthread_setname_np(pthread_self(), "tessolan-reveal");
        if (std::optional<std::string> message = reveal_(path)) {
            const std::lock_guard lock(mutex_);
            messages_.push_back(std::move(*message));
        }
        ended->store(true);
        if (done) done();
    });
    calls_.push_back({std::move(thread), std::move(ended)});
}

std::vector<std::string> RevealCalls::take_messages() {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> out(std::make_move_iterator(messages_.begin()),
                                 std::make_move_iterator(messages_.end()));
    messages_.clear();
    return out;
}

void RevealCalls::reap() {
    std::erase_if(calls_, [](const Call& call) { return call.ended->load(); });
    reap_ended_programs();
}

}  // namespace ts::ui
