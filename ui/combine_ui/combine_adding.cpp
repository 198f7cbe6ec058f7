#include "ui/combine_ui/combine_adding.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/thread_name.hpp"
#include "engine/derived_documents.hpp"
#include "ui/combine_ui/file_check.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

// The engine's conversion error without a leading "{name}: ": the reason
// itself where the error wraps one.
std::string conversion_error_text(const engine::EngineError& error, std::string_view name) {
    using Kind = engine::EngineError::Kind;
    const bool wrapped = error.kind() == Kind::Message || error.kind() == Kind::CouldNotUse;
    std::string text = wrapped && !error.text().empty() ? error.text() : error.message();
    const std::string prefix = std::string(name) + ": ";
    if (text.starts_with(prefix)) text.erase(0, prefix.size());
    return text;
}

void run_combine_checks(CombineAdder& adder, std::stop_token stop) {
    base::set_thread_name("tessolan-combine-add");
    while (true) {
        CombineAddBatch batch;
        {
            std::unique_lock lock(adder.lock);
            if (!adder.wake.wait(lock, stop, [&] { return !adder.waiting.empty(); })) return;
            batch = std::move(adder.waiting.front());
            adder.waiting.pop_front();
        }
        if (adder.before_batch) adder.before_batch();
        // A batch of a closed tool is not worth finishing.
        const auto wanted = [&] {
            if (stop.stop_requested()) return false;
            const std::lock_guard lock(adder.lock);
            return adder.generation == batch.generation;
        };
        CheckedBatch checked = gather_and_check(adder.engine, batch.gather, wanted);
        if (stop.stop_requested()) return;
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
    if (!input.bytes) input.bytes = std::make_shared<const cos::Bytes>();
    auto converted = engine::load_combine_input(engine, input.name, input.bytes);
    std::expected<FileCheck, CheckFailure> check =
        converted ? check_combine_file(*converted, std::nullopt)
                  : unreadable_check(conversion_error_text(converted.error(), input.name));
    CombineEntry& entry = out.entry;
    entry.name = std::move(input.name);
    if (!check && std::holds_alternative<WrongPassword>(check.error())) {
        out.wrong_password = true;
        return out;
    }
    if (!check) check = unreadable_check(std::get<Unreadable>(check.error()).text);
    entry.source = input.source;
    entry.source_note = std::move(input.source_note);
    entry.modified = input.modified;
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
        if (wanted && !wanted()) break;
        checked.files.push_back(check_combine_input(engine, std::move(input)));
    }
    return checked;
}

bool queue_combine_gathering(CombineState& combine, const Documents& documents,
                             const std::weak_ptr<ShellContext>& shell, std::uint64_t bytes,
                             CombineGather gather) {
    if (!combine.adder) {
        auto adder = std::make_shared<CombineAdder>();
        adder->engine.now_hook = documents.engine.now_hook;
        adder->before_batch = combine.before_check_batch;
        adder->repaint = [shell] {
            if (const auto context = shell.lock()) context->request_repaint();
        };
        try {
            adder->worker = std::jthread(
                [raw = adder.get()](std::stop_token stop) { run_combine_checks(*raw, stop); });
        } catch (const std::system_error&) {
            return false;
        }
        combine.adder = std::move(adder);
    }
    CombineAdder& adder = *combine.adder;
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
        checked.swap(adder.checked);
        generation = adder.generation;
    }
    for (CheckedBatch& batch : checked) {
        if (batch.generation != generation) continue;
        adder.bytes_out -= std::min(adder.bytes_out, batch.bytes);
        if (adder.batches_out > 0) --adder.batches_out;
        taken.push_back(std::move(batch));
    }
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
        ++adder.generation;
    }
    adder.batches_out = 0;
    adder.bytes_out = 0;
}

}  // namespace ts::ui
