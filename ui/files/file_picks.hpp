#pragma once
// Finished file dialogs on their way to the interface thread: the busy
// guard a dialog's thread holds, the shared list of picks, the binding of a
// pick to the document it is meant for, and the frame step that runs them.
#include <memory>
#include <string_view>

#include "ui/requests/file_lists.hpp"

namespace ts::ui {

struct App;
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
PickBinding binding_for_active_document(const App& app);

// Whether a pick so bound may still act: Unbound always; otherwise the
// active tab shows the document and its session (or the lack of one) is as
// it was, with the same edit counter.
bool binding_passes(const App& app, const PickBinding& binding);

// Once a frame: takes every finished pick and runs its continuation, or
// drops it (cancelled: silently; binding failed: with the notice above).
void run_file_picks(App& app);

}  // namespace ts::ui
