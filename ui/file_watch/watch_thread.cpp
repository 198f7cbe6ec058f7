/*
 * Runs one background thread that sleeps on a condition variable until a watch list arrives or a
 * poll falls due, checks the watched files and appends what changed to the shared report list.
 * Lists travel through the channel under its lock, reports under a second lock, and the two are
 * not held together. Destroying the WatchThread sets `closed`, wakes the loop and joins it; the
 * ending loop sets `finished`, after which send() returns false.
 */
#include "ui/file_watch/watch_thread.hpp"

#include <optional>
#include <system_error>

#include "base/log.hpp"
#include "base/thread_name.hpp"
#include "base/thread_refused.hpp"

namespace ts::ui {

namespace {

enum class Received { List, TimedOut, Closed };

// Waits for a list (without limit when `wait` is none) and applies every
// list already waiting after it.
Received receive_lists(WatchChannel& channel, std::optional<std::chrono::milliseconds> wait,
                       std::vector<WatchEntry>& entries) {
    std::unique_lock lock(channel.lock);
    const auto ready = [&] { return channel.closed || !channel.lists.empty(); };
    if (wait) {
        channel.wake.wait_for(lock, *wait, ready);
    } else {
        channel.wake.wait(lock, ready);
    }
    // Waiting lists count before `closed`, so a list sent just before the close is still applied,
    // and Closed comes from the next call.
    if (channel.lists.empty()) return channel.closed ? Received::Closed : Received::TimedOut;
    while (!channel.lists.empty()) {
        rebuild_watch_list(entries, channel.lists.front());
        channel.lists.pop_front();
    }
    return Received::List;
}

void finish(WatchChannel& channel) {
    const std::lock_guard lock(channel.lock);
    channel.finished = true;
    channel.lists.clear();
}

}  // namespace

void watch_files_loop(const WatchLoopParts& parts) {
    std::vector<WatchEntry> entries;
    bool retry_soon = false;
    for (;;) {
        std::optional<std::chrono::milliseconds> wait;
        // With nothing to watch, `wait` stays none and the thread sleeps until a list or the
        // close. Otherwise it polls after 250 ms, or after 40 ms when the last poll asked for an
        // early second look.
        if (!entries.empty()) wait = retry_soon ? kWatchConfirmInterval : kWatchPollInterval;
        if (receive_lists(*parts.channel, wait, entries) == Received::Closed) break;
        retry_soon = false;
        if (entries.empty()) continue;
        WatchPoll poll = check_watched_files(entries, parts.before_full_read);
        retry_soon = poll.retry_soon;
        if (poll.changed.empty()) continue;
        {
            const std::lock_guard lock(parts.reports->lock);
            for (ChangedFile& file : poll.changed) parts.reports->files.push_back(std::move(file));
        }
        if (parts.repaint) parts.repaint();
    }
    finish(*parts.channel);
}

std::expected<std::unique_ptr<WatchThread>, std::string> WatchThread::start(WatchLoopParts parts) {
    auto channel = std::make_shared<WatchChannel>();
    parts.channel = channel;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<WatchThread> watcher(new WatchThread(channel));
    try {
        watcher->thread_ = std::jthread([parts = std::move(parts)] {
            base::set_thread_name("tessolan-watch");
            watch_files_loop(parts);
        });
    } catch (const std::system_error& error) {
        // Files changed on disk are then not noticed; the next start tries again.
        base::logf(base::LogLevel::warn, "tessolan::threads", "file watcher not started: {}",
                   error.what());
        return std::unexpected(base::thread_refused_text(error));
    }
    return watcher;
}

WatchThread::~WatchThread() {
    {
        const std::lock_guard lock(channel_->lock);
        // Set under the lock so that the loop cannot test its condition, miss the change and then
        // sleep through the notify.
        channel_->closed = true;
    }
    channel_->wake.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool WatchThread::send(std::vector<WatchRequest> list) {
    {
        const std::lock_guard lock(channel_->lock);
        if (channel_->finished) return false;
        channel_->lists.push_back(std::move(list));
    }
    channel_->wake.notify_all();
    return true;
}

}  // namespace ts::ui
