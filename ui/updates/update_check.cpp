/*
 * Runs an update check on a worker thread and compares version numbers. The state goes from Idle
 * or Finished to Checking when a check starts, and to Finished when the poll finds the answer or
 * the worker could not start. The worker never touches Updates: it gets the checker, the promise
 * and a weak pointer to the shell, and the answer comes back through the future that the poll
 * reads.
 */
#include "ui/updates/update_check.hpp"

#include <charconv>
#include <chrono>
#include <utility>

#include "base/log.hpp"
#include "base/thread_name.hpp"
#include "base/white_space.hpp"
#include "renderpool/worker_thread.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/updates/updates_state.hpp"
#include "ui/widgets/links_disabled.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The whole piece must be digits. For an unsigned value from_chars takes no sign or white space,
// stops early in "3x", so that `end` falls short, and reports an error for a number past 64 bits.
std::optional<std::uint64_t> decimal(std::string_view piece) {
    if (piece.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

}  // namespace

void start_update_check(Updates& updates, NoticeState& notice,
                        const std::shared_ptr<ShellContext>& shell) {
    if (!updates.checker) {
        set_notice_text(notice, std::string(kLinksDisabled));
        return;
    }
    // Set before the test for a running check, so that asking again reopens the card on that
    // check.
    updates.show = true;
    // A second start would replace the future of the running worker and lose its answer.
    if (std::holds_alternative<UpdateState::Checking>(updates.state.value)) return;
    // A promise can only be moved; behind a shared pointer it leaves the lambda below copyable.
    auto promise = std::make_shared<std::promise<UpdateAnswer>>();
    std::future<UpdateAnswer> answer = promise->get_future();
    // A checker that blocks holds the program's end only so long
    // (renderpool::join_worker_threads).
    auto started = renderpool::start_worker_thread(
        "tessolan-update",
        [checker = updates.checker, promise, shell = std::weak_ptr<ShellContext>(shell)] {
            update_check_thread_main(checker, std::move(*promise), shell);
        });
    if (!started) {
        base::logf(base::LogLevel::warn, "tessolan::updates", "update check not started: {}",
                   started.error());
        // The failure takes the same path as a checker's error, so the card shows it as a finished
        // check.
        updates.state.value = UpdateState::Finished{std::unexpected(started.error())};
        return;
    }
    // Setting this after the start is no race: an answer that is already there waits in the future
    // until the next poll.
    updates.state.value = UpdateState::Checking{std::move(answer)};
}

void update_check_thread_main(std::shared_ptr<UpdateChecker> checker,
                              std::promise<UpdateAnswer> answer,
                              std::weak_ptr<ShellContext> repaint) {
    base::set_thread_name("tessolan-update");
    try {
        answer.set_value(checker->check());
    } catch (...) {
        // The promise goes unfulfilled; the interface reads that as a stop.
    }
    // The weak pointer does not keep the shell alive; if it is gone, there is nothing to repaint.
    if (const std::shared_ptr<ShellContext> shell = repaint.lock()) shell->request_repaint();
}

void poll_update_check(Updates& updates) {
    auto* checking = std::get_if<UpdateState::Checking>(&updates.state.value);
    if (!checking) return;
    // A wait of zero seconds only asks whether the answer is there.
    if (checking->answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // Stands as the answer if get() throws below.
    UpdateAnswer answer = std::unexpected(std::string(kUpdateStopped));
    try {
        answer = checking->answer.get();
    } catch (const std::future_error&) {
        // Broken promise: the worker ended without an answer.
    }
    // This assignment destroys the Checking state that `checking` points into, so the answer was
    // first moved to a local.
    updates.state.value = UpdateState::Finished{std::move(answer)};
}

std::optional<VersionTriple> parse_version(std::string_view text) {
    text = base::trim_white_space(text);
    while (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
    // Without a suffix find_first_of gives npos, and substr keeps the whole text.
    text = text.substr(0, text.find_first_of("-+"));
    VersionTriple triple{};
    for (std::size_t i = 0; i < triple.size(); ++i) {
        const std::size_t dot = text.find('.');
        const bool last = i + 1 == triple.size();
        if (last != (dot == std::string_view::npos)) return std::nullopt;
        const std::optional<std::uint64_t> number = decimal(text.substr(0, dot));
        if (!number) return std::nullopt;
        triple[i] = *number;
        text = last ? std::string_view() : text.substr(dot + 1);
    }
    return triple;
}

bool release_is_newer(std::string_view release, std::string_view own) {
    const std::optional<VersionTriple> theirs = parse_version(release);
    const std::optional<VersionTriple> ours = parse_version(own);
    // Arrays compare from the first number on, so {2, 10, 0} is above {2, 9, 9}. Suffixes are
    // already cut: "2.0.0-beta" is not newer than "2.0.0".
    return theirs && ours && *theirs > *ours;
}

}  // namespace ts::ui
