#pragma once
// Changes of the Combine list: adding files and open documents, the list's
// own undo history, unlocking protected files and closing the tool.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas/documents.hpp"
#include "ui/combine_ui/combine_adding.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

class ShellContext;

// Where an addition's conversions and checks run: on the tool's worker, or
// in the frame for a program without a window (or asked to work in step).
struct CombineWork {
    std::weak_ptr<ShellContext> shell;
    bool inline_run = true;
};

// Converts and checks each input and appends the entries as one undo step
// (none while the list is being combined); the Combine view shows at once,
// also when nothing is added. On the worker the entries come in a later
// frame, all together (take_checked_combine_files).
void add_combine_files(CombineState& combine, Documents& documents, NoticeState& notice,
                       std::vector<CombineInput> inputs, const CombineWork& work);
// The same for inputs the gathering makes (reading chosen files, scanning a
// folder), which then runs on the worker too; `bytes` of them are in memory.
void add_gathered_combine_files(CombineState& combine, Documents& documents, NoticeState& notice,
                                std::uint64_t bytes, CombineGather gather, const CombineWork& work);
// Appends what the worker has checked; once a frame.
void take_checked_combine_files(CombineState& combine, Documents& documents, NoticeState& notice);
// The documents of these tabs, each once in the list, with their current
// bytes (unsaved changes included).
void add_open_documents(CombineState& combine, Documents& documents, NoticeState& notice,
                        const std::vector<std::size_t>& tab_positions, const CombineWork& work);

// Bytes the list holds, each file counted once; and what may still be added
// (less what is on its way to the list).
std::uint64_t combine_list_bytes(const CombineState& combine);
std::uint64_t combine_room_left(const CombineState& combine);
// The refusal of a file past the list's limit.
void refuse_past_combine_limit(NoticeState& notice, std::string_view name);

void record_combine_undo(CombineState& combine);
// A gesture that may change the list over several frames (typing into a
// Pages box, dragging rows) holds the list as it was when it began, and
// pushes that as one step once it has changed something.
void hold_pending_undo(CombineState& combine);
void push_pending_undo(CombineState& combine);
void push_combine_undo(CombineState& combine, CombineUndoStep step);
// One step of the list's history back (`undo`) or forward; nothing while the
// unlock prompt is open, a row of the table is dragged, the list is being
// combined or that side is empty.
void step_combine_history(CombineState& combine, ShellContext* shell, bool undo);

// Whether the Combine view fills the document area.
bool combine_view_shown(const Documents& documents);
// Shows the Combine tab in place of any document tab.
void show_combine_tab(Documents& documents);
// Empties the tool and closes its tab; the last document tab shows when the
// view was showing.
void close_combine_tool(Documents& documents, CombineState& combine);

void open_unlock_prompt(CombineState& combine, std::vector<std::uint64_t> entry_ids,
                        std::pair<float, float> anchor);
// Tries the password once on each locked file behind the ids; true when at
// least one file took it.
bool unlock_combine_files(CombineState& combine, NoticeState& notice,
                          const std::vector<std::uint64_t>& entry_ids, const std::string& password);
// The locked files behind the ids, each once, with the bytes of its first entry.
LockedCombineFiles locked_combine_files(const CombineState& combine,
                                        const std::vector<std::uint64_t>& entry_ids);
// Stores each file's check with the password into every entry of that file,
// as one undo step, and with more than one file tried the notice of how
// many are ready; false, changing nothing, when no file still locked in the
// list took it.
bool store_unlocked_files(CombineState& combine, NoticeState& notice, std::size_t tried,
                          UnlockedCombineFiles unlocked, const std::string& password);
// Once a frame: the worker's try of the open prompt's password closes the
// prompt when a file took it, else shows "Wrong password" in it.
void take_tried_unlock(CombineState& combine, NoticeState& notice);

// Wipes a secret before its memory is given back.
void wipe_combine_secret(std::string& secret);

bool is_combinable_extension(std::string_view extension);
// The name a file's pages go under in the combined document: without its
// extension when that is one the tool takes.
std::string combine_source_name(std::string_view name);

}  // namespace ts::ui
