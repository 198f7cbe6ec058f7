#pragma once
// Pinned folder paths: the one accepted form and the name a folder shows.
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

inline constexpr std::size_t kMaxFolderPathChars = 4096;

// The trimmed, absolute path in its lexical normal form ("/a//b/" is
// "/a/b"), or none: empty, over 4,096 code points, holding a NUL, relative,
// or written in a Windows form (a drive letter or a backslash). The bytes
// need not be UTF-8: a real folder name keeps its bytes.
std::optional<std::string> validated_folder_path(std::string_view text);

// The last component as text (invalid UTF-8 replaced); "/" for the root.
std::string folder_display_name(std::string_view path);

}  // namespace ts::ui
