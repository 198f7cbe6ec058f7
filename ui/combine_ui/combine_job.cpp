/*
 * Turns the Combine list into a request for the engine, runs it on this thread or on a worker, and
 * passes the outcome back through a slot both sides share. combine_listed_files stores the job in
 * the state, and take_finished_combine polls its slot, giving nothing until a result has arrived.
 * The slot's lock guards that result. A stored job keeps a second combine from starting until its
 * result is taken.
 */
#include "ui/combine_ui/combine_job.hpp"

#include <set>
#include <utility>

#include "base/log.hpp"
#include "base/white_space.hpp"
#include "renderpool/worker_thread.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

// The worker's copies of the passwords are wiped once the engine is done.
void wipe_combine_passwords(std::vector<std::optional<std::string>>& passwords) {
    for (std::optional<std::string>& password : passwords) {
        if (!password) continue;
        // The strings are destroyed right after, so ordinary writes could be dropped as dead
        // stores; volatile keeps them.
        volatile char* bytes = password->data();
        for (std::size_t i = 0; i < password->size(); ++i) bytes[i] = 0;
    }
    passwords.clear();
}

void run_combine_request(engine::Engine& engine, CombineRequest& request, CombineJobSlot& slot) {
    auto made =
        engine::combine_documents(engine, request.sources, request.source_ids, request.passwords);
    wipe_combine_passwords(request.passwords);
    request.sources.clear();
    // Locked only after the engine has finished, so a polling frame waits for a move and not for
    // the whole combine.
    const std::lock_guard guard(slot.lock);
    slot.result = std::move(made);
}

}  // namespace

CombineRequest combine_request(const CombineState& combine) {
    CombineRequest request;
    std::set<std::uint64_t> keys;
    for (const CombineEntry& entry : combine.combine_files) {
        if (is_unreadable(entry)) continue;
        std::optional<std::string> pages;
        // A blank range such as "  " leaves pages unset; anything else is passed as typed, spaces
        // included.
        if (!base::trim_white_space(entry.page_range).empty()) pages = entry.page_range;
        // The three vectors run in parallel: index i must mean the same entry in each.
        request.sources.push_back({combine_source_name(entry.name), entry.pdf_bytes, pages});
        request.source_ids.push_back(entry.render_key);
        request.passwords.push_back(entry.password);
        // Entries sharing a render key count as one file: keys 4, 4 and 7 give three sources but
        // files = 2.
        keys.insert(entry.render_key);
    }
    request.files = keys.size();
    return request;
}

void combine_listed_files(CombineState& combine, Documents& documents, NoticeState& notice,
                          const std::weak_ptr<ShellContext>& shell, bool inline_run) {
    if (combine.job) return;
    CombineRequest request = combine_request(combine);
    if (request.sources.empty()) return;
    auto slot = std::make_shared<CombineJobSlot>();
    const std::uint64_t files = request.files;
    if (inline_run) {
        run_combine_request(documents.engine, request, *slot);
    } else {
        // The worker has an engine of its own: the frame keeps using the
        // program's while the files are read and written.
        engine::Engine worker_engine;
        worker_engine.now_hook = documents.engine.now_hook;
        // Shared ownership keeps the request, engine and slot alive after this call returns, even
        // if the job is dropped from the state.
        auto held = std::make_shared<std::pair<CombineRequest, engine::Engine>>(
            std::move(request), std::move(worker_engine));
        auto started = renderpool::start_worker_thread("tessolan-combine", [held, slot, shell] {
            run_combine_request(held->second, held->first, *slot);
            if (const auto context = shell.lock()) context->request_repaint();
        });
        if (!started) {
            base::logf(base::LogLevel::warn, "tessolan::combine", "combine not started: {}",
                       started.error());
            set_status_message(notice, "Couldn't combine files: {e}", {{"e", started.error()}});
            return;
        }
    }
    combine.job = CombineJob{files, std::move(slot)};
}

std::optional<FinishedCombine> take_finished_combine(CombineState& combine) {
    if (!combine.job) return std::nullopt;
    std::optional<std::expected<cos::SharedBytes, engine::EngineError>> result;
    {
        // The inner scope releases the lock before job.reset(), which may destroy the slot and the
        // lock with it.
        const std::lock_guard guard(combine.job->slot->lock);
        result = std::exchange(combine.job->slot->result, std::nullopt);
    }
    if (!result) return std::nullopt;
    const std::uint64_t files = combine.job->files;
    combine.job.reset();
    return FinishedCombine{files, std::move(*result)};
}

}  // namespace ts::ui
