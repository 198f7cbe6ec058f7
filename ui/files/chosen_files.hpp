#pragma once
// Acting on chosen files: the two dispatchers that hand paths, or files
// already read, to the routine of their pick purpose, and the readers that
// turn paths into ReadFiles.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "ui/files/read_file.hpp"

namespace ts::ui {

struct App;

// Notices shared with the readers of the image and data picks and the
// writers of result files and exports.
inline constexpr std::string_view kCouldNotRead = "Couldn't read {name}: {e}";
inline constexpr std::string_view kCouldNotWrite = "Couldn't write {name}: {e}";
inline constexpr std::string_view kWordListTooLarge =
    "{name} is too large for a word list (at most 1 MB).";

inline constexpr std::size_t kMaxWordListBytes = 1'048'576;
// One byte past the engine's font limit, so an oversized font is refused by
// the engine in its own words rather than read whole.
inline constexpr std::size_t kFontReadBytes = 16'777'217;

// The path's last component as text (invalid bytes as U+FFFD), or
// `fallback` when the path has none.
std::string path_file_name(const std::string& path, std::string_view fallback);

struct ChosenRead {
    std::string name;  // "file.pdf" for a path without a last component
    std::expected<cos::Bytes, std::string> bytes;
};
ChosenRead read_chosen_file(const std::string& path);

// Every path read in order, or "Couldn't read {path}: {e}" (not translated)
// for the first that fails.
std::expected<std::vector<ReadFile>, std::string> read_launch_files(
    const std::vector<std::string>& paths);

// Paths of a pick (never OpenFiles): read here and acted on, or handed to
// the purpose's routine. The first failure stops everything; unknown
// purposes do nothing.
void apply_chosen_files(App& app, std::uint8_t purpose, std::uint64_t payload,
                        std::vector<std::string> paths);

// Files already in memory, by purpose 0 to 7; others do nothing.
void apply_read_files(App& app, std::uint8_t purpose, std::uint64_t payload,
                      std::vector<ReadFile> files);

// The resource name under which a loaded font program became a font of the
// page: the first whose embedded program equals it, skipping the built-in
// "TSApproved" fonts.
std::optional<std::string> find_loaded_font(const cos::Document& document, std::size_t page,
                                            std::span<const std::uint8_t> font);

}  // namespace ts::ui
