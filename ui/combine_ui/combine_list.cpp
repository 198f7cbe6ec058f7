/*
 * Keeps the Combine list: what enters it, its undo history, its password tries and its closing.
 * Added inputs first pass the byte limit, are then gathered and checked inline or on the worker,
 * and both ways end in finish_combine_addition, which measures the results again and appends them
 * under one undo step. An undo step is a snapshot of entries, selection and sort, so it has to be
 * taken before the list changes. Work that comes back in a later frame is matched against the
 * state of that frame, since the list or prompt may have changed meanwhile.
 */
#include "ui/combine_ui/combine_list.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <map>

#include "base/log.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/combine_ui/combine_adding.hpp"
#include "ui/combine_ui/combine_order.hpp"
#include "ui/combine_ui/combine_row.hpp"
#include "ui/combine_ui/file_check.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kCouldNotAdd = "Couldn't add {name}: {e}";

// A PDF kept as it came has both pointers on one buffer and counts once. A converted file counts
// twice over: a 1 MB image that became a 3 MB PDF takes 4 MB of the limit.
std::uint64_t entry_bytes(const CombineEntry& entry) {
    std::uint64_t size = entry.input_bytes ? entry.input_bytes->size() : 0;
    if (entry.pdf_bytes && entry.pdf_bytes != entry.input_bytes) size += entry.pdf_bytes->size();
    return size;
}

// Folds ASCII capitals by hand, so the answer doesn't depend on the locale: "X.PDF" passes,
// "Report" doesn't.
bool ends_with_pdf_letters(std::string_view name) {
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".pdf";
}

std::optional<std::int64_t> file_modified_seconds(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::int64_t>(info.st_mtime);
}

}  // namespace

std::uint64_t combine_list_bytes(const CombineState& combine) {
    std::set<std::uint64_t> counted;
    std::uint64_t total = 0;
    for (const CombineEntry& entry : combine.combine_files) {
        // insert reports whether the key is new, so further entries of the same file add nothing.
        if (counted.insert(entry.render_key).second) total += entry_bytes(entry);
    }
    return total;
}

// Bytes still with the adder count as used: with a limit of 100, 70 listed and 20 on their way, 10
// are left. At or past the limit the answer is 0, because the unsigned subtraction would wrap to a
// huge number.
std::uint64_t combine_room_left(const CombineState& combine) {
    const std::uint64_t used =
        combine_list_bytes(combine) + (combine.adder ? combine.adder->bytes_out : 0);
    return used >= combine.byte_limit ? 0 : combine.byte_limit - used;
}

void wipe_combine_secret(std::string& secret) {
    // Volatile keeps the compiler from dropping these writes, whose values nobody reads before the
    // string is cleared.
    volatile char* bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) bytes[i] = 0;
    secret.clear();
}

void refuse_past_combine_limit(NoticeState& notice, std::string_view name) {
    set_status_message(notice, kCouldNotAdd,
                       {{"name", std::string(name)},
                        {"e", std::string(tr("the Combine list holds at most 2 GiB of files"))}});
}

bool combine_view_shown(const Documents& documents) {
    // An active document tab wins over both flags, so combine_tab_selected may stay true while a
    // document is showing.
    return !documents.active_tab && documents.combine_tab_open && documents.combine_tab_selected;
}

void show_combine_tab(Documents& documents) {
    documents.combine_tab_open = true;
    documents.combine_tab_selected = true;
    documents.active_tab.reset();
}

namespace {

void refuse_while_combining(NoticeState& notice, std::string_view name) {
    set_status_message(
        notice, kCouldNotAdd,
        {{"name", std::string(name)}, {"e", std::string(tr("the files are being combined"))}});
}

// Appends the checked files as one undo step (none while the list is being
// combined, which was handed the list as it was).
void finish_combine_addition(CombineState& combine, Documents& documents, NoticeState& notice,
                             std::vector<CheckedInput> files) {
    // A combine may have started while these files were being checked. One notice, naming the last
    // file, stands for the whole batch, and the emptied batch still goes on to show the tab.
    if (combine.job && !files.empty()) {
        refuse_while_combining(notice, files.back().entry.name);
        files.clear();
    }
    std::vector<CombineEntry> added;
    // Counted down by hand, as the accepted files aren't in the list yet. With room for 100 and
    // files of 60, 50 and 30, the first leaves 40, the second is refused and the third still fits.
    std::uint64_t room = combine_room_left(combine);
    for (CheckedInput& file : files) {
        if (file.wrong_password) {
            set_status_message(notice, kCouldNotAdd,
                               {{"name", file.entry.name}, {"e", "the password is wrong"}});
            continue;
        }
        const std::uint64_t size = entry_bytes(file.entry);
        if (size > room) {
            // A conversion can outgrow its input.
            refuse_past_combine_limit(notice, file.entry.name);
            continue;
        }
        room -= size;
        added.push_back(std::move(file.entry));
    }
    if (!added.empty()) {
        base::logf(base::LogLevel::debug, "tessolan::combine", "added {} files to the Combine list",
                   added.size());
        // Must come before the appending loop, since the step copies the list as it stands.
        record_combine_undo(combine);
        for (CombineEntry& entry : added) {
            // A new file's id and render key start out equal. The counter isn't part of an undo
            // step, so undoing an addition doesn't free its numbers for reuse.
            entry.id = entry.render_key = combine.next_entry_id++;
            combine.combine_files.push_back(std::move(entry));
        }
        // Order 2 stands for an unsorted list, where new files stay at the end. Otherwise the
        // whole list is sorted again, 1 meaning ascending.
        if (combine.sort_order != 2)
            sort_combine_files(combine, static_cast<CombineColumn>(combine.sort_column),
                               combine.sort_order == 1);
    }
    show_combine_tab(documents);
}

void finish_checked_batch(CombineState& combine, Documents& documents, NoticeState& notice,
                          CheckedBatch batch) {
    // The batch's notices are set around the addition's own, so a notice in after has the last
    // word over a refusal.
    for (const DeferredNotice& set : batch.before) set(notice);
    finish_combine_addition(combine, documents, notice, std::move(batch.files));
    for (const DeferredNotice& set : batch.after) set(notice);
}

}  // namespace

void add_gathered_combine_files(CombineState& combine, Documents& documents, NoticeState& notice,
                                std::uint64_t bytes, CombineGather gather,
                                const CombineWork& work) {
    // When the queue doesn't take the gathering, it runs below on the calling thread, so gather
    // must still be usable after this call.
    if (!work.inline_run &&
        queue_combine_gathering(combine, documents, work.shell, bytes, gather)) {
        // The view shows at once, with the progress box while files are checked.
        show_combine_tab(documents);
        return;
    }
    finish_checked_batch(combine, documents, notice, gather_and_check(documents.engine, gather));
}

void add_combine_files(CombineState& combine, Documents& documents, NoticeState& notice,
                       std::vector<CombineInput> inputs, const CombineWork& work) {
    // Clearing the inputs leads to the empty case below, which shows the tab and returns without
    // gathering.
    if (combine.job && !inputs.empty()) {
        refuse_while_combining(notice, inputs.back().name);
        inputs.clear();
    }
    std::vector<CombineInput> taken;
    std::uint64_t room = combine_room_left(combine);
    std::uint64_t bytes = 0;
    for (CombineInput& input : inputs) {
        // An input without bytes counts as 0 and so passes this test whatever room is left.
        const std::uint64_t size = input.bytes ? input.bytes->size() : 0;
        if (size > room) {
            refuse_past_combine_limit(notice, input.name);
            continue;
        }
        room -= size;
        bytes += size;
        taken.push_back(std::move(input));
    }
    if (taken.empty()) {
        show_combine_tab(documents);
        return;
    }
    add_gathered_combine_files(
        combine, documents, notice, bytes,
        [taken = std::move(taken)] {
            return CombineGathered{taken, {}, {}};
        },
        work);
}

void take_checked_combine_files(CombineState& combine, Documents& documents, NoticeState& notice) {
    // Batches are finished one by one, so two that both add files make two undo steps.
    for (CheckedBatch& batch : take_checked_batches(combine))
        finish_checked_batch(combine, documents, notice, std::move(batch));
}

void add_open_documents(CombineState& combine, Documents& documents, NoticeState& notice,
                        const std::vector<std::size_t>& tab_positions, const CombineWork& work) {
    std::vector<CombineInput> inputs;
    for (const std::size_t position : tab_positions) {
        // Positions past the last tab are skipped quietly, as are tabs whose session is gone.
        if (position >= documents.tabs.size()) continue;
        const engine::DocumentId id = documents.tabs[position].document_id;
        const engine::Session* session = session_of(documents, id);
        if (!session) continue;
        const CombineSource source = CombineFromDocument{id};
        const bool listed =
            std::ranges::any_of(combine.combine_files,
                                [&](const CombineEntry& entry) { return entry.source == source; });
        // The list doesn't hold this call's picks yet, so a document named twice has to be looked
        // for here too.
        const bool chosen = std::ranges::any_of(
            inputs, [&](const CombineInput& input) { return input.source == source; });
        if (listed || chosen) continue;
        CombineInput input;
        input.source = source;
        // Unsaved bytes differ from the file on disk, so its modification time would mislead; the
        // entry carries a note instead. A clean document without a path gets neither.
        if (session->dirty) {
            input.source_note = std::string(tr("Includes unsaved changes"));
        } else if (session->file_path) {
            input.modified = file_modified_seconds(*session->file_path);
        }
        input.name = ends_with_pdf_letters(session->file_name) ? session->file_name
                                                               : session->file_name + ".pdf";
        input.bytes = session->render_source;
        inputs.push_back(std::move(input));
    }
    add_combine_files(combine, documents, notice, std::move(inputs), work);
}

// The step must hold the list from before the change. Redo steps lead on from a list that the
// change has replaced, so they are dropped, and past the history limit the oldest undo step goes.
void push_combine_undo(CombineState& combine, CombineUndoStep step) {
    ++combine.list_revision;
    combine.undo_steps.push_back(std::move(step));
    if (combine.undo_steps.size() > kCombineHistorySteps)
        combine.undo_steps.erase(combine.undo_steps.begin());
    combine.redo_steps.clear();
}

namespace {

CombineUndoStep current_combine_step(const CombineState& combine) {
    return {combine.combine_files, combine.selection, combine.sort_column, combine.sort_order};
}

}  // namespace

void record_combine_undo(CombineState& combine) {
    push_combine_undo(combine, current_combine_step(combine));
    // A snapshot held by a gesture is older than the step just pushed; pushing it later would put
    // the history out of order.
    combine.pending_undo.reset();
}

void hold_pending_undo(CombineState& combine) {
    combine.pending_undo = current_combine_step(combine);
}

void push_pending_undo(CombineState& combine) {
    // The first push empties the held snapshot, so calling this in every frame of a drag still
    // gives a single step.
    if (!combine.pending_undo) return;
    CombineUndoStep step = std::move(*combine.pending_undo);
    combine.pending_undo.reset();
    push_combine_undo(combine, std::move(step));
}

void step_combine_history(CombineState& combine, ShellContext* shell, bool undo) {
    // A dragged row is known by its position, which another list would give
    // to another file; a running combine was handed the list as it is.
    if (combine.unlock_prompt || combine_rows_dragged() || combine.job) return;
    // Undo and redo are the same move with the stacks swapped: the newest step comes off one and
    // the present list goes onto the other.
    std::vector<CombineUndoStep>& from = undo ? combine.undo_steps : combine.redo_steps;
    std::vector<CombineUndoStep>& to = undo ? combine.redo_steps : combine.undo_steps;
    if (from.empty()) return;
    CombineUndoStep taken = std::move(from.back());
    from.pop_back();
    // The list can be moved out instead of copied because the taken step fills it again just
    // below. The early returns must therefore stay above this line.
    to.push_back({std::move(combine.combine_files), std::move(combine.selection),
                  combine.sort_column, combine.sort_order});
    if (to.size() > kCombineHistorySteps) to.erase(to.begin());
    combine.combine_files = std::move(taken.files);
    combine.selection = std::move(taken.selection);
    combine.sort_column = taken.sort_column;
    combine.sort_order = taken.sort_order;
    // Page selection and focus aren't kept in a step and could refer to entries the restored list
    // doesn't have.
    combine.selected_pages.clear();
    combine.focused_page.reset();
    combine.pending_undo.reset();
    ++combine.list_revision;
    if (shell) shell->request_repaint();
}

void close_combine_tool(Documents& documents, CombineState& combine) {
    // Read before the flags are cleared below, after which the answer would be false.
    const bool shown = combine_view_shown(documents);
    // Assigning the fresh state destroys the prompt, so its password is wiped while it can still
    // be reached.
    if (combine.unlock_prompt) wipe_combine_secret(combine.unlock_prompt->password);
    CombineState reset;
    // The worker stays for the next list; what it still checks is dropped.
    reset.adder = std::move(combine.adder);
    if (reset.adder) drop_combine_checks(*reset.adder);
    reset.before_check_batch = std::move(combine.before_check_batch);
    // The revision counts on instead of starting over, so whoever compares it with a remembered
    // one sees a change.
    reset.list_revision = combine.list_revision + 1;
    reset.sort_column = combine.sort_column;
    reset.byte_limit = combine.byte_limit;
    combine = std::move(reset);
    documents.combine_tab_open = false;
    documents.combine_tab_selected = false;
    // A document tab that was already active stays so; with three tabs and the view showing, tab 2
    // becomes active.
    if (shown && !documents.tabs.empty()) documents.active_tab = documents.tabs.size() - 1;
}

void open_unlock_prompt(CombineState& combine, std::vector<std::uint64_t> entry_ids,
                        std::pair<float, float> anchor) {
    if (entry_ids.empty()) return;
    // Replacing an open prompt would free its password unwiped. With no ids the function has
    // already returned, leaving such a prompt open.
    if (combine.unlock_prompt) wipe_combine_secret(combine.unlock_prompt->password);
    combine.unlock_prompt =
        UnlockPrompt{std::move(entry_ids), {}, std::nullopt, anchor, false, false};
}

LockedCombineFiles locked_combine_files(const CombineState& combine,
                                        const std::vector<std::uint64_t>& entry_ids) {
    LockedCombineFiles files;
    for (const std::uint64_t id : entry_ids) {
        for (const CombineEntry& entry : combine.combine_files) {
            // Ids name entries, but a password belongs to a file: if entries 4 and 7 share a
            // render key, the file is listed once. Ids that are gone or no longer locked add
            // nothing.
            if (entry.id != id || !is_locked(entry) || files.contains(entry.render_key)) continue;
            // Can't come back empty-handed, because entry itself is in the list and has this key.
            const auto first = std::ranges::find(combine.combine_files, entry.render_key,
                                                 &CombineEntry::render_key);
            files.emplace(entry.render_key, first->pdf_bytes);
        }
    }
    return files;
}

bool store_unlocked_files(CombineState& combine, NoticeState& notice, std::size_t tried,
                          UnlockedCombineFiles unlocked, const std::string& password) {
    // A file removed from the list meanwhile has nothing left to unlock.
    std::erase_if(unlocked, [&](const auto& file) {
        // Also drops a file that is listed but has been unlocked since the try began.
        return std::ranges::none_of(combine.combine_files, [&](const CombineEntry& entry) {
            return entry.render_key == file.first && is_locked(entry);
        });
    });
    if (unlocked.empty()) return false;
    // Recorded only once something is sure to change, so a wrong password leaves no empty undo
    // step.
    record_combine_undo(combine);
    std::uint64_t ready = 0;
    for (auto& [key, check] : unlocked) {
        // One number per file, so entries of the same file go on sharing a revision.
        const std::uint64_t revision = next_combine_revision();
        for (CombineEntry& entry : combine.combine_files) {
            if (entry.render_key != key) continue;
            apply_file_check(entry, check, password);
            entry.revision = revision;
        }
        // A file can take the password and still not be ready, for instance when it needs the
        // permissions password. The notice may thus say 0 of 2 although the function returns true.
        if (check.protection == Protection::Open && !check.problem) ++ready;
    }
    if (tried > 1) {
        set_status_message(notice, "Unlocked {n} of {m} files",
                           {{"n", std::to_string(ready)}, {"m", std::to_string(tried)}});
    }
    return true;
}

bool unlock_combine_files(CombineState& combine, NoticeState& notice,
                          const std::vector<std::uint64_t>& entry_ids,
                          const std::string& password) {
    const LockedCombineFiles files = locked_combine_files(combine, entry_ids);
    // files.size() counts the locked files tried, not the ids given, so ready files don't raise
    // the total in the notice.
    return store_unlocked_files(combine, notice, files.size(),
                                try_combine_password(files, password), password);
}

void take_tried_unlock(CombineState& combine, NoticeState& notice) {
    for (TriedUnlock& tried : take_tried_unlocks(combine)) {
        // Looked up anew for each try, because an earlier round may have closed the prompt and
        // left the pointer dangling.
        UnlockPrompt* prompt = combine.unlock_prompt ? &*combine.unlock_prompt : nullptr;
        // The prompt was closed, or opened again, meanwhile: nothing is stored.
        if (!prompt || prompt->trying != tried.number) continue;
        prompt->trying.reset();
        if (store_unlocked_files(combine, notice, tried.tried, std::move(tried.unlocked),
                                 prompt->password)) {
            // Only after the store, which reads the password by reference from this prompt.
            wipe_combine_secret(prompt->password);
            combine.unlock_prompt.reset();
            continue;
        }
        prompt->error = std::string(tr("Wrong password"));
        prompt->focused = false;
    }
}

bool is_combinable_extension(std::string_view extension) {
    static constexpr std::array<std::string_view, 13> kTaken = {"pdf",  "png", "jpg", "jpeg", "tif",
                                                                "tiff", "gif", "bmp", "jp2",  "j2k",
                                                                "jpx",  "txt", "text"};
    std::string lower(extension);
    // Compared whole and without regard to ASCII case: "Jpeg" is taken, while "jp", "pdfx" and an
    // empty extension aren't.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return std::ranges::find(kTaken, lower) != kTaken.end();
}

std::string combine_source_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // A name that is nothing but an extension, like ".pdf", stays whole, as it would otherwise
    // become empty. Only the last part is cut: "a.b.txt" gives "a.b".
    if (dot == std::string_view::npos || dot == 0) return std::string(name);
    if (!is_combinable_extension(name.substr(dot + 1))) return std::string(name);
    return std::string(name.substr(0, dot));
}

}  // namespace ts::ui
