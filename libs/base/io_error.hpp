#pragma once
// The error of file input and output: a kind callers can test and the text a
// notice shows as {e}.
#include <cstdint>
#include <string>

namespace ts::base {

struct IoError {
    enum class Kind : std::uint8_t { PermissionDenied, AlreadyExists, Other, WriteZero, System };

    Kind kind = Kind::Other;
    // The errno value for errors the system reported, else 0.
    int code = 0;
    std::string text;

    const std::string& message() const { return text; }

    // A system error: "{description} (os error {code})", its kind taken from
    // the code (access refusals and existing names get their own kinds).
    static IoError from_errno(int code);
    static IoError other(std::string text);
};

}  // namespace ts::base
