#pragma once
// The Insert dialog and the open dialog for the PDF whose pages replace some
// of the active document's pages; ui/app/page_insertion.hpp acts on what
// they pick.
#include <cstdint>
#include <memory>
#include <optional>

namespace ts::ui {

struct Documents;
struct FileTransfers;
struct NoticeState;
class ShellContext;

// The Insert dialog, with the pages going in before `position` (none: after
// the selection, else after the current page).
void pick_files_to_insert_at(FileTransfers& transfers, NoticeState& notice,
                             std::weak_ptr<ShellContext> shell, Documents& documents,
                             std::optional<std::uint64_t> position);
void pick_files_to_insert(FileTransfers& transfers, NoticeState& notice,
                          std::weak_ptr<ShellContext> shell, Documents& documents);
// The open dialog for the PDF whose pages replace the selected ones.
void pick_replacement_pages(FileTransfers& transfers, NoticeState& notice,
                            std::weak_ptr<ShellContext> shell, const Documents& documents);

}  // namespace ts::ui
