#pragma once
// The installed fonts that the font layer would accept for embedding: a
// bounded walk over the system's font folders.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ts::engine {

struct FontFileEntry {
    std::filesystem::path path;
    std::string family;
    std::string postscript_name;
};

// The walk's bounds; tests shrink them.
struct FontScanLimits {
    std::size_t start_folders = 16;
    std::uint64_t entries = 4096;
    std::uint64_t max_listed_depth = 3;
    std::uint64_t max_file_size = 16'777'216;
    std::uint64_t read_budget = 67'108'864;
};

// fontconfig's configured font folders (not their subfolders), in its order.
std::vector<std::filesystem::path> font_folders();

// Symbolic links are never followed; a folder reached twice is walked once.
// Sorted by PostScript name byte by byte, then by path.
std::vector<FontFileEntry> scan_font_folders(const std::vector<std::filesystem::path>& folders,
                                             const FontScanLimits& limits = {});

}  // namespace ts::engine
