/*
 * Turns away a path that is not valid UTF-8 before the engine's checked open, which gives the
 * bytes or the error text.
 */
#include "ui/app/local_file.hpp"

#include "base/utf8.hpp"
#include "engine/local_path.hpp"

namespace ts::ui {

std::expected<std::vector<std::uint8_t>, std::string> read_local_file(const std::string& path) {
    if (!base::is_valid_utf8(path)) return std::unexpected(std::string("The path is not Unicode"));
    return engine::open_local_file_checked(path);
}

}  // namespace ts::ui
