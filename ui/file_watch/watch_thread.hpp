#pragma once
// The thread "tessolan-watch": it takes watch lists from the interface
// thread, polls the watched files and appends what changed to a shared
// report list, then asks for a repaint. It never touches the App.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/file_watch/watch_list.hpp"

namespace ts::ui {

inline constexpr std::chrono::milliseconds kWatchPollInterval{250};
inline constexpr std::chrono::milliseconds kWatchConfirmInterval{40};

// Filled by the watcher, taken whole by the interface thread.
struct ChangedFileList {
    std::mutex lock;
    std::vector<ChangedFile> files;
};

// Lists from the interface thread to the watcher. Closed by the sending
// side when it is dropped; marked finished by the watcher when it ends, so
// a later send fails.
struct WatchChannel {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::vector<WatchRequest>> lists;
    bool closed = false;
    bool finished = false;
};

struct WatchLoopParts {
    std::shared_ptr<WatchChannel> channel;
    std::shared_ptr<ChangedFileList> reports;
    std::function<void()> repaint;  // any thread
    BeforeFullRead before_full_read;
};

void watch_files_loop(const WatchLoopParts& parts);

// The running watcher: the sending end of its channel and its thread.
// Dropping it closes the channel and joins the thread, which ends after at
// most the poll it is running.
class WatchThread {
  public:
    static std::expected<std::unique_ptr<WatchThread>, std::string> start(WatchLoopParts parts);
    ~WatchThread();
    WatchThread(const WatchThread&) = delete;
    WatchThread& operator=(const WatchThread&) = delete;

    // False when the thread has ended.
    bool send(std::vector<WatchRequest> list);

  private:
    explicit WatchThread(std::shared_ptr<WatchChannel> channel) : channel_(std::move(channel)) {}
    std::shared_ptr<WatchChannel> channel_;
    std::jthread thread_;
};

}  // namespace ts::ui
