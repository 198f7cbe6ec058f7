#pragma once
// Showing a document's file in the system file manager: the file manager's
// D-Bus call (through gdbus), else the folder opened with xdg-open; both
// started from an argument list, never through a shell. A file manager may
// take its time to answer, so the calls run on threads of their own and
// their failure texts are taken on a later frame.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ts::ui {

// The file URI of an absolute path, every byte outside the unreserved
// characters and "/" percent-encoded.
std::string file_uri(const std::string& path);

// The programs started for `path`: the D-Bus call first, then the folder.
std::vector<std::string> show_items_command(const std::string& path);
std::vector<std::string> open_folder_command(const std::string& path);

// Shows the file selected; the error text for the notice on failure.
// Waits for the D-Bus call, and for xdg-open a few seconds: one still
// running then shows the folder in a file manager it runs itself, and is
// reaped by a later RevealCalls::reap.
std::optional<std::string> reveal_in_file_manager(const std::string& path);

class RevealCalls {
  public:
    using Reveal = std::function<std::optional<std::string>(const std::string&)>;

    explicit RevealCalls(Reveal reveal = reveal_in_file_manager) : reveal_(std::move(reveal)) {}
    RevealCalls(const RevealCalls&) = delete;
    RevealCalls& operator=(const RevealCalls&) = delete;

    // Starts the call; `done` runs on its thread once it has ended.
    void start(std::string path, std::function<void()> done);
    // The failure texts of the calls that ended since the last take.
    std::vector<std::string> take_messages();
    // Joins the threads whose calls have ended, and reaps the xdg-open
    // processes left running that have ended since.
    void reap();

  private:
    struct Call {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    Reveal reveal_;
    std::mutex mutex_;
    std::deque<std::string> messages_;
    std::vector<Call> calls_;
};

}  // namespace ts::ui
