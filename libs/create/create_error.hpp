#pragma once
// The creation library's error: a message, or a file's name with a message.
#include <optional>
#include <string>

namespace ts::create {

struct CreateError {
    std::optional<std::string> file;  // the File form when set
    std::string text;

    static CreateError message(std::string text) { return {std::nullopt, std::move(text)}; }
    static CreateError in_file(std::string file, std::string text) {
        return {std::move(file), std::move(text)};
    }

    // "{text}", or "{file}: {text}".
    std::string display() const { return file ? *file + ": " + text : text; }
    friend bool operator==(const CreateError&, const CreateError&) = default;
};

}  // namespace ts::create
