#pragma once
// The one pending open-password prompt.
#include <optional>
#include <string>

#include "cos/document.hpp"

namespace ts::ui {

struct PasswordRequest {
    std::string name;      // display name, used in the prompt and in notices
    std::string password;  // typed so far
    std::optional<std::string> path;
    std::optional<std::string> message;  // a wrong password, or why a retry was refused
    cos::SharedBytes bytes;              // read once; a retry never reads the file again
    std::optional<std::string> after_command;
    bool activate = true;
};

}  // namespace ts::ui
