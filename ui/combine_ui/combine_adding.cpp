/*
 * Runs one background worker that turns gathered inputs into checked list entries and tries
 * passwords on locked files. The frame side queues an item under the adder's lock and wakes the
 * worker, which moves it out, works on it without the lock, stores the result under the lock and
 * asks for a repaint; a later frame collects it with the take functions. Items carry the
 * generation current when they were queued, and closing the tool raises it, so results from before
 * the close are discarded on collection.
 */
#include "ui/combine_ui/combine_adding.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/thread_name.hpp"
#include "engine/derived_documents.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/file_check.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

// The engine's conversion error without a leading "{name}: ": the reason
// itself where the error wraps one.
std::string conversion_error_text(const engine::EngineError& error, std::string_view name) {
    using Kind = engine::EngineError::Kind;
    // These two kinds can carry an inner text, which is preferred when it isn't empty; otherwise
    // the full message is used.
    const bool wrapped = error.kind() == Kind::Message || error.kind() == Kind::CouldNotUse;
    std::string text = wrapped && !error.text().empty() ? error.text() : error.message();
    const std::string prefix = std::string(name) + ": ";
    // For the name "a.pdf", "a.pdf: damaged" becomes "damaged"; a text without that prefix is kept
    // whole.
    if (text.starts_with(prefix)) text.erase(0, prefix.size());
    return text;
}

void try_unlock(CombineAdder& adder, CombineUnlockTry unlock) {
    // The number of files is kept beside the result, since files that refuse the password don't
    // appear in it.
    TriedUnlock tried{unlock.generation, unlock.number, unlock.files.size(),
                      try_combine_password(unlock.files, unlock.password)};
    wipe_combine_secret(unlock.password);
    {
        const std::lock_guard lock(adder.lock);
        adder.tried.push_back(std::move(tried));
    }
    // Called after the lock is released, so the callback never runs under it.
    if (adder.repaint) adder.repaint();
}

void run_combine_checks(CombineAdder& adder, std::stop_token stop) {
    base::set_thread_name("tessolan-combine-add");
    while (true) {
        std::optional<CombineUnlockTry> unlock;
        CombineAddBatch batch;
        {
            std::unique_lock lock(adder.lock);
            // False only when a stop is requested and both queues are empty. With work still
            // queued it is true even after a stop, so a batch needs the token checks further down.
            if (!adder.wake.wait(lock, stop,
                                 [&] { return !adder.unlocks.empty() || !adder.waiting.empty(); }))
                return;
            if (!adder.unlocks.empty()) {
                unlock = std::move(adder.unlocks.front());
                adder.unlocks.pop_front();
            } else {
                batch = std::move(adder.waiting.front());
                adder.waiting.pop_front();
            }
        }
        // Runs for unlock tries as well as batches, with the item already out of its queue and no
        // lock held, so a blocked hook doesn't block the frame side.
        if (adder.before_batch) adder.before_batch();
        if (unlock) {
            try_unlock(adder, std::move(*unlock));
            continue;
        }
        // A batch of a closed tool is not worth finishing.
        const auto wanted = [&] {
            if (stop.stop_requested()) return false;
            // The mutex isn't recursive, so this must not be called with the lock held.
            const std::lock_guard lock(adder.lock);
            return adder.generation == batch.generation;
        };
        CheckedBatch checked = gather_and_check(adder.engine, batch.gather, wanted);
        // A stop discards the batch, but a raised generation doesn't: that batch, perhaps cut
        // short, is still stored and take_checked_batches drops it.
        if (stop.stop_requested()) return;
        // gather_and_check leaves both at zero; the frame side needs them to recognise a stale
        // batch and to give back its bytes.
        checked.generation = batch.generation;
        checked.bytes = batch.bytes;
        {
            const std::lock_guard lock(adder.lock);
            adder.checked.push_back(std::move(checked));
        }
        if (adder.repaint) adder.repaint();
    }
}

}  // namespace

CheckedInput check_combine_input(engine::Engine& engine, CombineInput input) {
    CheckedInput out;
    // Missing bytes become an empty buffer, so the code below can rely on a non-null pointer.
    if (!input.bytes) input.bytes = std::make_shared<const cos::Bytes>();
    auto converted = engine::load_combine_input(engine, input.name, input.bytes);
    // A failed conversion also yields a check, one that holds the reason, so the file still
    // becomes an entry instead of vanishing.
    std::expected<FileCheck, CheckFailure> check =
        converted ? check_combine_file(*converted, std::nullopt)
                  : unreadable_check(conversion_error_text(converted.error(), input.name));
    CombineEntry& entry = out.entry;
    entry.name = std::move(input.name);
    // Returns before the source and bytes are filled in. This must come before the next step,
    // which takes any remaining failure to be Unreadable.
    if (!check && std::holds_alternative<WrongPassword>(check.error())) {
        out.wrong_password = true;
        return out;
    }
    if (!check) check = unreadable_check(std::get<Unreadable>(check.error()).text);
    entry.source = input.source;
    entry.source_note = std::move(input.source_note);
    entry.modified = input.modified;
    // The converted PDF, or the input as it came when the conversion failed; input_bytes holds the
    // unconverted bytes either way.
    entry.pdf_bytes = converted ? *converted : input.bytes;
    entry.input_bytes = input.bytes;
    apply_file_check(entry, std::move(*check), std::nullopt);
    return out;
}

CheckedBatch gather_and_check(engine::Engine& engine, const CombineGather& gather,
                              const std::function<bool()>& wanted) {
    CombineGathered gathered = gather();
    CheckedBatch checked;
    checked.before = std::move(gathered.before);
    checked.after = std::move(gathered.after);
    for (CombineInput& input : gathered.inputs) {
        // Asked before each file, never during one, so a file already begun is finished. An empty
        // function means that all files are checked.
        if (wanted && !wanted()) break;
        checked.files.push_back(check_combine_input(engine, std::move(input)));
    }
    return checked;
}

namespace {

// The tool's worker, started when it has none yet; null when it can't be.
CombineAdder* combine_worker(CombineState& combine, const Documents& documents,
                             const std::weak_ptr<ShellContext>& shell) {
    if (!combine.adder) {
        auto adder = std::make_shared<CombineAdder>();
        adder->engine.now_hook = documents.engine.now_hook;
        adder->before_batch = combine.before_check_batch;
        // Holds the shell weakly, so the worker doesn't keep it alive; once it is gone, no repaint
        // is asked for.
        adder->repaint = [shell] {
            if (const auto context = shell.lock()) context->request_repaint();
        };
        try {
            // The hooks are set before the thread starts because it reads them without the lock.
            // It gets a raw pointer, since a shared one would keep the adder alive and its
            // destructor would never stop the thread.
            adder->worker = std::jthread(
                [raw = adder.get()](std::stop_token stop) { run_combine_checks(*raw, stop); });
        } catch (const std::system_error&) {
            // The adder isn't stored, so the next request tries to start a worker again.
            return nullptr;
        }
        combine.adder = std::move(adder);
    }
    return combine.adder.get();
}

}  // namespace

bool queue_combine_gathering(CombineState& combine, const Documents& documents,
                             const std::weak_ptr<ShellContext>& shell, std::uint64_t bytes,
                             CombineGather gather) {
    CombineAdder* worker = combine_worker(combine, documents, shell);
    if (!worker) return false;
    CombineAdder& adder = *worker;
    // No lock is needed for these two, as the worker never touches them. They are raised only once
    // a worker exists, so a refused addition leaves them unchanged.
    adder.bytes_out += bytes;
    ++adder.batches_out;
    {
        const std::lock_guard lock(adder.lock);
        adder.waiting.push_back({adder.generation, bytes, std::move(gather)});
    }
    adder.wake.notify_one();
    return true;
}

std::vector<CheckedBatch> take_checked_batches(CombineState& combine) {
    std::vector<CheckedBatch> taken;
    if (!combine.adder) return taken;
    CombineAdder& adder = *combine.adder;
    std::deque<CheckedBatch> checked;
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(adder.lock);
        // Swapped out whole, so the worker isn't kept waiting while the batches are sorted
        // through.
        checked.swap(adder.checked);
        generation = adder.generation;
    }
    for (CheckedBatch& batch : checked) {
        // A stale batch must not lower the counters, which were zeroed at the close. If 500 bytes
        // were dropped and 200 queued since, the old batch's return leaves bytes_out at 200.
        if (batch.generation != generation) continue;
        // The smaller value is subtracted so that the unsigned count can't wrap below zero.
        adder.bytes_out -= std::min(adder.bytes_out, batch.bytes);
        if (adder.batches_out > 0) --adder.batches_out;
        taken.push_back(std::move(batch));
    }
    return taken;
}

UnlockedCombineFiles try_combine_password(const LockedCombineFiles& files,
                                          const std::string& password) {
    UnlockedCombineFiles unlocked;
    for (const auto& [key, bytes] : files) {
        auto check = check_combine_file(bytes, password);
        // A file that fails for whatever reason is simply left out of the result.
        if (check) unlocked.emplace(key, std::move(*check));
    }
    return unlocked;
}

std::optional<std::uint64_t> queue_combine_unlock(CombineState& combine, const Documents& documents,
                                                  const std::weak_ptr<ShellContext>& shell,
                                                  LockedCombineFiles files,
                                                  const std::string& password) {
    CombineAdder* worker = combine_worker(combine, documents, shell);
    if (!worker) return std::nullopt;
    CombineAdder& adder = *worker;
    // The first try is number 1. Closing the tool doesn't reset the count, so a worker's numbers
    // don't repeat.
    const std::uint64_t number = ++adder.unlock_tries;
    {
        const std::lock_guard lock(adder.lock);
        adder.unlocks.push_back({adder.generation, number, std::move(files), password});
    }
    adder.wake.notify_one();
    return number;
}

std::vector<TriedUnlock> take_tried_unlocks(CombineState& combine) {
    std::vector<TriedUnlock> taken;
    if (!combine.adder) return taken;
    CombineAdder& adder = *combine.adder;
    const std::lock_guard lock(adder.lock);
    for (TriedUnlock& tried : adder.tried)
        if (tried.generation == adder.generation) taken.push_back(std::move(tried));
    // Clears the stale tries too, which were skipped above.
    adder.tried.clear();
    return taken;
}

bool combine_files_checking(const CombineState& combine) {
    return combine.adder && combine.adder->batches_out > 0;
}

void drop_combine_checks(CombineAdder& adder) {
    {
        const std::lock_guard lock(adder.lock);
        adder.waiting.clear();
        adder.checked.clear();
        // Wiped before the queue is cleared, while the strings can still be reached.
        for (CombineUnlockTry& unlock : adder.unlocks) wipe_combine_secret(unlock.password);
        adder.unlocks.clear();
        adder.tried.clear();
        // An item the worker already holds can't be removed here; the new generation ends a batch
        // at its next file and makes the result stale.
        ++adder.generation;
    }
    adder.batches_out = 0;
    adder.bytes_out = 0;
}

}  // namespace ts::ui
