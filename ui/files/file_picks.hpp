#pragma once
// Finished file dialogs on their way to the interface thread: the busy
// guard a dialog's thread holds, the shared list of picks and the binding of
// a pick to the document it is meant for.
#include <memory>
#include <string_view>

#include "ui/requests/file_lists.hpp"

namespace ts::ui {

struct Documents;
class ShellContext;

inline constexpr std::string_view kDocumentChangedNotice =
    "The document changed while you were choosing a file, so nothing was changed.";

// Held by a dialog's thread: releasing it (at the latest when it is
// destroyed, also when the thread fails) clears the busy flag and asks for
// a repaint, so the next request may open a dialog.
class FileDialogGuard {
  public:
    FileDialogGuard(std::shared_ptr<FileLists> lists, std::weak_ptr<ShellContext> context)
        : lists_(std::move(lists)), context_(std::move(context)) {}
    FileDialogGuard(FileDialogGuard&&) = default;
    FileDialogGuard& operator=(FileDialogGuard&&) = delete;
    FileDialogGuard(const FileDialogGuard&) = delete;
    FileDialogGuard& operator=(const FileDialogGuard&) = delete;
    ~FileDialogGuard();

  private:
    friend void release_file_dialog_guard(FileDialogGuard& guard);
    std::shared_ptr<FileLists> lists_;
    std::weak_ptr<ShellContext> context_;
};

// Releases once; later calls (and the destructor) do nothing.
void release_file_dialog_guard(FileDialogGuard& guard);

void queue_file_pick(FileLists& lists, FilePick pick);

// The binding of a pick started now: the active tab's document with its
// edit counter, or Unbound when no tab is active.
PickBinding binding_for_active_document(const Documents& documents);

// Whether a pick so bound may still act: Unbound always; otherwise the
// active tab shows the document and its session (or the lack of one) is as
// it was, with the same edit counter.
bool binding_passes(const Documents& documents, const PickBinding& binding);

}  // namespace ts::ui
