/*
 * Finds free output names and writes files under them. Both searches number their names through
 * output_candidate, but first_unused_candidate looks only at the names in `used`, while
 * write_to_free_name also checks the folder and creates the file. The set carries state between
 * calls, so one run must pass the same set throughout.
 */
#include "ui/files/output_names.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "base/io_error.hpp"
#include "ui/local_file/save_bytes.hpp"

namespace ts::ui {

namespace {

// Whether anything is at the path, without following a link; the system's
// text when that cannot be told.
std::expected<bool, std::string> output_entry_exists(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) return true;
    // Only a missing entry counts as free; a denied lookup, for example, is an error and not a
    // free name.
    if (errno == ENOENT) return false;
    return std::unexpected(base::IoError::from_errno(errno).text);
}

}  // namespace

std::string output_candidate(const std::string& file_name, std::uint32_t i) {
    if (i == 1) return file_name;
    // "a.tar.gz" with 2 splits at the last dot and gives "a.tar (2).gz".
    const std::size_t dot = file_name.rfind('.');
    const bool has_extension = dot != std::string::npos && dot != 0;
    const std::string stem = has_extension ? file_name.substr(0, dot) : file_name;
    const std::string extension = has_extension ? file_name.substr(dot) : std::string();
    return stem + " (" + std::to_string(i) + ")" + extension;
}

std::optional<std::string> first_unused_candidate(const std::string& file_name,
                                                  std::set<std::string>& used) {
    for (std::uint32_t i = 1; i <= kMaxOutputCandidates; ++i) {
        std::string name = output_candidate(file_name, i);
        // The insert tests and claims in one step: with "a.pdf" taken, the next round claims "a
        // (2).pdf".
        if (used.insert(name).second) return name;
    }
    return std::nullopt;
}

std::expected<std::string, OutputWriteError> write_to_free_name(
    const std::string& folder, const std::string& file_name, std::span<const std::uint8_t> bytes,
    std::set<std::string>& used, const std::function<void(const std::string&)>& before_write) {
    for (std::uint32_t i = 1; i <= kMaxOutputCandidates; ++i) {
        std::string name = output_candidate(file_name, i);
        if (used.contains(name)) continue;
        const std::string path = (std::filesystem::path(folder) / name).string();
        const auto exists = output_entry_exists(path);
        if (!exists) return std::unexpected(OutputWriteError{false, exists.error()});
        if (*exists) continue;
        // Claimed before the write, so a failed write does not free the name for a later output.
        used.insert(name);
        if (before_write) before_write(path);
        auto written = save_new_file_atomically(path, bytes);
        if (written) return name;
        // Taken between the test and the write: the next name will do.
        if (written.error().kind == base::IoError::Kind::AlreadyExists) continue;
        // Other errors end the search, as another name would not cure a full disk.
        return std::unexpected(OutputWriteError{false, written.error().text});
    }
    return std::unexpected(OutputWriteError{true, {}});
}

}  // namespace ts::ui
