#include "ui/files/output_names.hpp"

#include <sys/stat.h>

#include <filesystem>

#include "ui/local_file/save_bytes.hpp"

namespace ts::ui {

namespace {

bool entry_exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string output_candidate(const std::string& base, std::uint32_t i) {
    if (i == 1) return base + ".pdf";
    return base + " (" + std::to_string(i) + ").pdf";
}

std::optional<std::string> first_unused_candidate(const std::string& base,
                                                  std::set<std::string>& used) {
    for (std::uint32_t i = 1; i <= kMaxOutputCandidates; ++i) {
        std::string name = output_candidate(base, i);
        if (used.insert(name).second) return name;
    }
    return std::nullopt;
}

std::expected<std::string, OutputWriteError> write_to_free_name(
    const std::string& folder, const std::string& base, std::span<const std::uint8_t> bytes,
    std::set<std::string>& used, const std::function<void(const std::string&)>& before_write) {
    for (std::uint32_t i = 1; i <= kMaxOutputCandidates; ++i) {
        std::string name = output_candidate(base, i);
        const std::string path = (std::filesystem::path(folder) / name).string();
        if (used.contains(name) || entry_exists(path)) continue;
        used.insert(name);
        if (before_write) before_write(path);
        auto written = save_new_file_atomically(path, bytes);
        if (written) return name;
        // Taken between the test and the write: the next name will do.
        if (written.error().kind == base::IoError::Kind::AlreadyExists && entry_exists(path))
            continue;
        return std::unexpected(OutputWriteError{false, written.error().text});
    }
    return std::unexpected(OutputWriteError{true, {}});
}

}  // namespace ts::ui
