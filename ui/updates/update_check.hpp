#pragma once
// The update check: a supplied checker asked on a worker of its own, its
// answer polled once per frame, and the version comparison. This edition
// installs no checker, so the command only shows that external links are
// disabled.
#include <array>
#include <cstdint>
#include <expected>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ts::ui {

class ShellContext;
struct NoticeState;
struct Updates;

struct ReleaseInfo {
    std::string version;  // as the release names it, e.g. with a leading "v"
    std::string page_address;
    friend bool operator==(const ReleaseInfo&, const ReleaseInfo&) = default;
};

using UpdateAnswer = std::expected<ReleaseInfo, std::string>;

// Asks for the latest published release; called from the worker thread and
// may block as long as it needs.
class UpdateChecker {
  public:
    virtual ~UpdateChecker() = default;
    virtual UpdateAnswer check() = 0;
};

struct UpdateState {
    struct Idle {};
    struct Checking {
        std::future<UpdateAnswer> answer;
    };
    struct Finished {
        UpdateAnswer answer;
    };
    std::variant<Idle, Checking, Finished> value;
};

inline constexpr std::string_view kUpdateStopped = "the update check stopped unexpectedly";

// The command "help.check_updates".
void start_update_check(Updates& updates, NoticeState& notice,
                        const std::shared_ptr<ShellContext>& shell);

// The worker's body: asks the checker, sends the answer and wakes the
// interface. A checker that throws sends nothing, which the poll reports.
void update_check_thread_main(std::shared_ptr<UpdateChecker> checker,
                              std::promise<UpdateAnswer> answer,
                              std::weak_ptr<ShellContext> repaint);

// Once per frame; never blocks.
void poll_update_check(Updates& updates);

using VersionTriple = std::array<std::uint64_t, 3>;

// "major.minor.patch" after white space, leading "v"s and any "-" or "+"
// suffix are put aside; nothing for anything else.
std::optional<VersionTriple> parse_version(std::string_view text);

// Whether the release is newer than the program's own version; an
// unreadable version on either side counts as up to date.
bool release_is_newer(std::string_view release, std::string_view own);

}  // namespace ts::ui
