#pragma once
// The one pending open-password prompt.
#include <cstdint>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/recovery/recovery_meta.hpp"

namespace ts::ui {

// A source of Insert Pages that asked for its password: where its pages go.
struct InsertTarget {
    std::uint64_t document = 0;
    std::uint64_t at = 0;
};

struct PasswordRequest {
    std::string name;      // display name, used in the prompt and in notices
    std::string password;  // typed so far
    std::optional<std::string> path;
    std::optional<std::string> message;  // a wrong password, or why a retry was refused
    cos::SharedBytes bytes;              // read once; a retry never reads the file again
    std::optional<std::string> after_command;
    bool activate = true;
    // Carried from try to try, used once the document opened.
    std::optional<FileStamp> stamp;
    std::optional<RecoveryMeta> recovery;
    LinkedDestination destination;
    std::optional<std::uint64_t> page;
    // Set when the password is for pages to insert, not for a file to open.
    std::optional<InsertTarget> insert;
};

// The one pending permissions-password prompt: lifts the restrictions of an
// open document, then runs `after_command` on it.
struct PermissionsRequest {
    std::string name;
    std::string password;
    std::optional<std::string> message;
    std::uint64_t document = 0;
    std::optional<std::string> after_command;
};

}  // namespace ts::ui
