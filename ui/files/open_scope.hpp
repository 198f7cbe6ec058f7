#pragma once
// What opening a document works on besides the area's scope: the open
// workers' record, the crash-recovery table, and the steps that only the
// composition can take (adding a tab, running a command, the modal state
// that holds the workers' answers back).
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "ui/canvas/tab_reading.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/requests/password_request.hpp"

namespace ts::ui {

struct Opening;
struct RecoveryState;

// A session that opened, for its new tab. The file watcher takes the stamp
// as the version shown, else the file's stamp now; the tab shows the reading
// the open worker made of the session, else one made for it.
struct OpenedTab {
    std::string name;
    std::optional<std::string> path;
    std::uint64_t file_size = 0;
    engine::Session session;
    bool activate = true;
    std::optional<FileStamp> stamp;
    std::optional<TabReading> reading;
};

struct OpenScope {
    Opening& opening;
    RecoveryState& recovery;
    bool& content_shown;  // documents are shown in place of the Home page
    // Hands the session to the engine and adds its tab: the new document's
    // id, or the error text.
    std::function<std::expected<engine::DocumentId, std::string>(OpenedTab tab)> add_tab;
    // Runs a command of the command table now.
    std::function<void(std::string_view id)> run_command;
    // A modal state besides the password prompt holds the answers back.
    std::function<bool()> answers_held;
    // Inserts the pages of a protected file once its password was typed.
    std::function<void(PasswordRequest request, std::string password)> insert_protected_source;
};

}  // namespace ts::ui
