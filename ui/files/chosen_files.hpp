#pragma once
// Reading chosen files: the readers that turn paths into ReadFiles, as a
// pick purpose reads them. The dispatchers that hand them to their
// purpose's routine are ui/file_routes/chosen_file_actions.hpp.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "ui/requests/read_file.hpp"

namespace ts::ui {

// Notices shared with the readers of the image and data picks and the
// writers of result files and exports.
inline constexpr std::string_view kCouldNotRead = "Couldn't read {name}: {e}";
inline constexpr std::string_view kCouldNotWrite = "Couldn't write {name}: {e}";
inline constexpr std::string_view kWordListTooLarge =
    "{name} is too large for a word list (at most 1 MB).";

// The name of a chosen path without a last component.
inline constexpr std::string_view kUnnamedChosenFile = "file.pdf";

inline constexpr std::size_t kMaxWordListBytes = 1'048'576;
// One byte past the engine's font limit, so an oversized font is refused by
// the engine in its own words rather than read whole.
inline constexpr std::size_t kFontReadBytes = 16'777'217;

// The path's last component as text (invalid bytes as U+FFFD), or
// `fallback` when the path has none.
std::string path_file_name(const std::string& path, std::string_view fallback);

struct ChosenRead {
    std::string name;  // kUnnamedChosenFile for a path without a last component
    std::expected<cos::Bytes, std::string> bytes;
};
ChosenRead read_chosen_file(const std::string& path);


// The chosen file's bytes as its pick purpose reads them: a font only as
// far as kFontReadBytes, anything else whole.
std::expected<cos::Bytes, std::string> read_for_purpose(std::uint8_t purpose,
                                                        const std::string& path);

// The resource name under which a loaded font program became a font of the
// page: the first whose embedded program equals it, skipping the built-in
// "TSApproved" fonts.
std::optional<std::string> find_loaded_font(const cos::Document& document, std::size_t page,
                                            std::span<const std::uint8_t> font);

}  // namespace ts::ui
