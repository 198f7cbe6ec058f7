#include "ui/process/reveal.hpp"

#include <fmt/format.h>
#include <glib.h>
#include <pthread.h>

#include <atomic>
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

// Runs the program found on PATH with `argv`, output discarded; true when
// it started and ended with exit code 0.
bool run_program(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int status = 0;
    GError* error = nullptr;
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                G_SPAWN_STDERR_TO_DEV_NULL);
    const bool started = g_spawn_sync(nullptr, args.data(), nullptr, flags, nullptr, nullptr,
                                      nullptr, nullptr, &status, &error);
    if (!started) {
        g_clear_error(&error);
        return false;
    }
    const bool ok = g_spawn_check_wait_status(status, &error);
    g_clear_error(&error);
    return ok;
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
    if (run_program(open_folder_command(path))) return std::nullopt;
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
}

}  // namespace ts::ui
