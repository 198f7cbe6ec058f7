#pragma once
// Files on their way into the Combine list: converting and checking one can
// take far longer than a frame, so the tool's one worker does it, a batch at
// a time in the order added, and the frame takes each checked batch whole.
// The same worker tries the unlock prompt's password on the locked files,
// ahead of the additions waiting, since the prompt waits for it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

class ShellContext;

// One input after its conversion and check: the entry it makes, or a wrong
// password (the entry then carries only the name).
struct CheckedInput {
    CombineEntry entry;
    bool wrong_password = false;
};
CheckedInput check_combine_input(engine::Engine& engine, CombineInput input);

// What an addition gathers before its checks (files read, a folder
// scanned): the inputs, and the notices it shows before and after the files
// come into the list.
using DeferredNotice = std::function<void(NoticeState&)>;
struct CombineGathered {
    std::vector<CombineInput> inputs;
    std::vector<DeferredNotice> before;
    std::vector<DeferredNotice> after;
};
using CombineGather = std::function<CombineGathered()>;

struct CombineAddBatch {
    std::uint64_t generation = 0;
    std::uint64_t bytes = 0;  // of the inputs already in memory
    CombineGather gather;
};
struct CheckedBatch {
    std::uint64_t generation = 0;
    std::uint64_t bytes = 0;
    std::vector<DeferredNotice> before;
    std::vector<CheckedInput> files;
    std::vector<DeferredNotice> after;
};

// The locked files to try a password on: the bytes of each, by render key.
using LockedCombineFiles = std::map<std::uint64_t, cos::SharedBytes>;
// The checks of the files that took it, by render key.
using UnlockedCombineFiles = std::map<std::uint64_t, FileCheck>;

struct CombineUnlockTry {
    std::uint64_t generation = 0;
    std::uint64_t number = 0;
    LockedCombineFiles files;
    std::string password;
};
struct TriedUnlock {
    std::uint64_t generation = 0;
    std::uint64_t number = 0;  // of the try
    std::size_t tried = 0;     // files
    UnlockedCombineFiles unlocked;
};

struct CombineAdder {
    std::mutex lock;
    std::condition_variable_any wake;
    std::deque<CombineAddBatch> waiting;
    std::deque<CheckedBatch> checked;
    std::deque<CombineUnlockTry> unlocks;
    std::deque<TriedUnlock> tried;
    // Raised when the tool closes: batches of an earlier one are dropped.
    std::uint64_t generation = 0;
    std::function<void()> repaint;
    std::function<void()> before_batch;  // CombineState's, for tests
    // Frame side only: batches handed over and not yet taken back, and their
    // input bytes, which count against the list's limit meanwhile.
    std::size_t batches_out = 0;
    std::uint64_t bytes_out = 0;
    std::uint64_t unlock_tries = 0;  // the number of the last try handed over
    engine::Engine engine;  // the worker's own, for the conversions
    std::jthread worker;    // declared last: joined before the rest goes
};

// The gathering and its checks, on this thread; they end between files once
// `wanted` says no (the tool was closed, or the program is closing).
CheckedBatch gather_and_check(engine::Engine& engine, const CombineGather& gather,
                              const std::function<bool()>& wanted = {});
// Hands an addition to the tool's worker, which starts with the first one;
// `bytes` of its inputs count against the list's room meanwhile. False when
// no worker could be started; nothing was handed over then.
bool queue_combine_gathering(CombineState& combine, const Documents& documents,
                             const std::weak_ptr<ShellContext>& shell, std::uint64_t bytes,
                             CombineGather gather);
// The checked batches the worker finished, in the order they were queued.
std::vector<CheckedBatch> take_checked_batches(CombineState& combine);
// Whether files are still being checked.
bool combine_files_checking(const CombineState& combine);
// The password tried once on each file.
UnlockedCombineFiles try_combine_password(const LockedCombineFiles& files,
                                          const std::string& password);
// Hands a try of the password to the tool's worker; the try's number, or
// none when no worker could be started.
std::optional<std::uint64_t> queue_combine_unlock(CombineState& combine, const Documents& documents,
                                                  const std::weak_ptr<ShellContext>& shell,
                                                  LockedCombineFiles files,
                                                  const std::string& password);
// The tries the worker finished, for the tool as it is.
std::vector<TriedUnlock> take_tried_unlocks(CombineState& combine);
// Forgets every batch and try not yet taken: the tool was closed.
void drop_combine_checks(CombineAdder& adder);

}  // namespace ts::ui
