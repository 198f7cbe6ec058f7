/*
 * Checks and normalises a folder path given as text, and derives the name shown for a folder. Both
 * work on the text alone: links are not resolved, and the folder need not exist.
 */
#include "ui/home/folder_path.hpp"

#include <vector>

#include "base/utf8.hpp"
#include "ui/shell/text_util.hpp"

namespace ts::ui {

namespace {

// Stops at limit + 1, enough to tell that the text is too long without walking all of it.
std::size_t code_point_count(std::string_view text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size() && count <= limit; ++count) {
        base::next_code_point(text, pos);
    }
    return count;
}

bool has_drive_letter(std::string_view text) {
    const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return text.size() >= 2 && is_letter(text[0]) && text[1] == ':';
}

// "/a/./b/../c/" becomes "/a/c". A ".." at the root is dropped, so the result never climbs above
// "/".
std::string lexical_normal_form(std::string_view absolute) {
    std::vector<std::string_view> parts;
    for (std::string_view part : split(absolute, '/')) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) return "/";
    std::string out;
    for (std::string_view part : parts) {
        out += '/';
        out += part;
    }
    return out;
}

}  // namespace

// Refusals come before normalising, which never lengthens the path, so the length limit still
// holds for the result.
std::optional<std::string> validated_folder_path(std::string_view text) {
    const std::string_view path = trim(text);
    if (path.empty()) return std::nullopt;
    if (code_point_count(path, kMaxFolderPathChars) > kMaxFolderPathChars) return std::nullopt;
    if (path.find('\0') != std::string_view::npos) return std::nullopt;
    if (path.find('\\') != std::string_view::npos || has_drive_letter(path)) return std::nullopt;
    if (path.front() != '/') return std::nullopt;
    // Trimmed again until stable, so that an accepted path passes the check
    // unchanged when the settings are restored.
    std::string normal = lexical_normal_form(path);
    while (trim(normal).size() != normal.size()) normal = lexical_normal_form(trim(normal));
    // For example "/a /" normalises to "/a ", which trims to "/a". Each pass shortens the text, so
    // the loop ends.
    return normal;
}

std::string folder_display_name(std::string_view path) {
    std::string_view rest = path;
    while (rest.size() > 1 && rest.back() == '/') rest.remove_suffix(1);
    const std::size_t slash = rest.rfind('/');
    std::string_view last = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
    // Only slashes, as in "/", leave no last component; the path itself then serves as the name.
    if (last.empty()) last = path;
    return base::utf8_lossy(last);
}

}  // namespace ts::ui
