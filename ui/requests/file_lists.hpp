#pragma once
// Files that reach the interface thread from other threads and from drops:
// chosen files, file-dialog picks with the guard of the document they act
// on, queued opens, and a page insertion waiting for its drop position.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/requests/pick_actions.hpp"

namespace ts::ui {

// A file chosen or dropped: by path, or by its bytes.
struct ChosenFile {
    std::string name;
    std::optional<std::string> path;
    cos::SharedBytes bytes;
};

// Which document a file dialog's choice is meant for: the active tab's
// document, with or without an engine session when the dialog opened, or
// none (the choice holds whatever the documents do meanwhile).
struct PickBinding {
    enum class Tag : std::uint8_t { BoundWithoutSession = 0, Bound = 1, Unbound = 2 };
    Tag tag = Tag::Unbound;
    engine::DocumentId document = 0;
    std::uint64_t edit_counter = 0;
};

struct FilePick {
    PickBinding binding;
    std::vector<std::string> paths;  // empty: cancelled
    PickAction then;
    // Answered in advance, without a dialog: the dialog it stands for counts
    // as open until the frame takes the pick.
    bool preset = false;
    bool answers_cancel = false;  // the continuation runs with no paths too
};

struct CreationPick {
    PickBinding binding;
    std::vector<ChosenFile> files;
};

struct QueuedOpen {
    std::string name;
    OpenSource source;
};

struct OpenFailure {
    std::string name;
    std::string error;
};

// Filled by any thread; the interface thread takes the whole list.
template <typename Item>
class SharedList {
  public:
    void push(Item item) {
        const std::lock_guard guard(lock_);
        items_.push_back(std::move(item));
    }
    std::vector<Item> take() {
        const std::lock_guard guard(lock_);
        return std::exchange(items_, {});
    }

  private:
    std::mutex lock_;
    std::vector<Item> items_;
};

struct FileLists {
    SharedList<QueuedOpen> open_requests;
    SharedList<QueuedOpen> idle_open_requests;
    SharedList<OpenFailure> open_failures;
    SharedList<CreationPick> creation_picks;
    SharedList<FilePick> file_picks;
    // True from a dialog's request until its pick is queued (a preset
    // answer's: taken) or its start failed; shared with the dialog's thread.
    std::atomic<bool> file_dialog_open{false};
};

// Where dropped pages go: source 1 is the active tab's page drop zone,
// source 0 the page-organizing view.
struct PendingPageInsertion {
    std::vector<ChosenFile> files;
    engine::DocumentId target = 0;
    double not_before = 0;
    std::uint8_t source = 0;
};

inline constexpr double kInsertionWait = 1.0;

}  // namespace ts::ui
