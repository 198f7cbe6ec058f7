/*
 * Builds IoError values, either from an errno code, whose kind stays System unless the code has
 * its own, or from the caller's text with code 0.
 */
#include "base/io_error.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <system_error>

namespace ts::base {

IoError IoError::from_errno(int code) {
    Kind kind = Kind::System;
    if (code == EACCES || code == EPERM) kind = Kind::PermissionDenied;
    if (code == EEXIST) kind = Kind::AlreadyExists;
    return {kind, code,
            fmt::format("{} (os error {})", std::generic_category().message(code), code)};
}

IoError IoError::other(std::string text) { return {Kind::Other, 0, std::move(text)}; }

}  // namespace ts::base
