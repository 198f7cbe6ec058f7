/*
 * Puts the local path policy in front of the two base writers, one that replaces a file and one
 * that insists on a new one. A refused path returns before either writer is called, with the
 * policy's text as the error.
 */
#include "ui/local_file/save_bytes.hpp"

#include <string_view>

#include "base/replace_file.hpp"
#include "engine/local_path.hpp"

namespace ts::ui {

std::expected<void, base::IoError> save_bytes_atomically(const std::string& path,
                                                         std::span<const std::uint8_t> bytes,
                                                         mode_t new_file_mode) {
    if (std::optional<std::string> refusal = engine::check_local_path(path))
        return std::unexpected(base::IoError::other(std::move(*refusal)));
    // The cast only views the same bytes as characters; nothing is copied or converted.
    return base::replace_file(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                              new_file_mode);
}

// Differs from the function above only in the base call, so a change to the path check belongs in
// both.
std::expected<void, base::IoError> save_new_file_atomically(const std::string& path,
                                                            std::span<const std::uint8_t> bytes,
                                                            mode_t new_file_mode) {
    if (std::optional<std::string> refusal = engine::check_local_path(path))
        return std::unexpected(base::IoError::other(std::move(*refusal)));
    return base::create_new_file(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                                  new_file_mode);
}

}  // namespace ts::ui
