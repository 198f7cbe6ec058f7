#pragma once
// The front door for documents: opening by path (through the open worker
// once the program has its window, else at once), taking the worker's
// answers, and the open-password prompt's answers.
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/recovery/recovery_meta.hpp"
#include "ui/recovery/recovery_store.hpp"

namespace ts::ui {

struct AreaScope;
struct Documents;
struct Opening;

// Whether documents open on the open workers (a window and no synchronous
// work), else in the frame.
bool can_use_worker(const AreaScope& scope);

// The end of opening what the file `name` was converted into: the caller's
// steps, then the command; a failure says "Couldn't open {name}: {e}" unless
// the caller says it its own way.
OpenEnd converted_end(const std::string& name, std::optional<std::string> after_command,
                      OpenEnd end);

// Activates the tab that shows the file, or opens it.
void open_paths(const AreaScope& scope, const std::string& path,
                std::optional<std::string> after_command = std::nullopt);
void switch_or_open_path(const AreaScope& scope, const std::string& path);

// Opens the bytes and adds the tab, or makes the password prompt; the error
// text otherwise. The file watcher takes the stamp as the version shown,
// else the file's stamp now.
std::optional<std::string> open_with_password(const AreaScope& scope, const std::string& name,
                                              const std::optional<std::string>& path,
                                              const cos::SharedBytes& bytes,
                                              const std::optional<std::string>& password,
                                              bool activate,
                                              std::optional<FileStamp> stamp = std::nullopt);

// Opens a crash-recovery snapshot through the open worker as an unsaved
// document named by `meta`; it joins the autosave table once it opened.
void recover_document(const AreaScope& scope, const RecoveryStore& store, RecoveryMeta meta);

// Loads the recovery folder's snapshots and offers them through the
// Recovery dialog.
void offer_recovery(const AreaScope& scope, RecoveryStore store);

// The Recovery dialog's "Recover": opens the candidates with these keys.
void recover_chosen_documents(const AreaScope& scope, const std::vector<std::string>& keys);

// The prompt's OK (with the typed password) or Cancel (none).
void submit_password_prompt(const AreaScope& scope, std::optional<std::string> password);

// Applies every answer of the open worker that arrived, in submission order,
// unless the program is in a modal state; behind a password prompt only the
// documents that opened without one of their own are added.
void take_open_results(const AreaScope& scope);

// The tab whose document's file is the path's file.
std::optional<std::size_t> tab_showing(const Documents& documents, const std::string& path);
// The file waits in the open worker's queue.
bool waiting_to_open(const Opening& opening, const std::string& path);

// The display name of a path: its file name, else the whole path.
std::string display_name(const std::string& path);

}  // namespace ts::ui
