#pragma once
// What the qpdf tool prints for a file: an independent reader's view.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace ts::inspect::testing {

// Runs `qpdf <options> <file>` and gives its standard output, or nothing
// when qpdf fails (exit code 3, "succeeded with warnings", counts as success).
inline std::optional<std::string> qpdf_output(const std::string& file, const std::string& options) {
    static int counter = 0;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("ts-inspect-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".pdf");
    std::ofstream(path, std::ios::binary) << file;
    FILE* pipe = ::popen(("qpdf " + options + " '" + path.string() + "' 2>/dev/null").c_str(), "r");
    std::string out;
    std::array<char, 4096> chunk{};
    for (std::size_t got; pipe && (got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;)
        out.append(chunk.data(), got);
    const int status = pipe ? ::pclose(pipe) : -1;
    std::filesystem::remove(path);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != 0 && code != 3) return std::nullopt;
    return out;
}

}  // namespace ts::inspect::testing
