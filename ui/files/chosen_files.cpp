/*
 * Reads chosen files from disk and finds the page font that came from a given font program.
 * Reading results carry either the bytes or an error text, and the purpose of the pick decides
 * whether a file is read whole or only up to a limit.
 */
#include "ui/files/chosen_files.hpp"

#include <filesystem>

#include "base/utf8.hpp"
#include "edit/page_fonts.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/local_file/local_file.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kApprovedPrefix = "TSApproved";

}  // namespace

std::string path_file_name(const std::string& path, std::string_view fallback) {
    // A path ending in a slash, such as "/tmp/", has an empty last component and gets the
    // fallback.
    const std::string last = std::filesystem::path(path).filename().string();
    return last.empty() ? std::string(fallback) : base::utf8_lossy(last);
}

ChosenRead read_chosen_file(const std::string& path) {
    return {path_file_name(path, kUnnamedChosenFile), read_local_file(path)};
}

std::expected<cos::Bytes, std::string> read_for_purpose(std::uint8_t purpose,
                                                        const std::string& path) {
    // Any value other than LoadFont, even one that names no purpose, reads the whole file.
    if (static_cast<FilePickPurpose>(purpose) != FilePickPurpose::LoadFont)
        return read_local_file(path);
    auto file = open_local_file(path);
    if (!file) return std::unexpected(file.error().text);
    return read_file_prefix(file->get(), kFontReadBytes);
}

std::optional<std::string> find_loaded_font(const cos::Document& document, std::size_t page,
                                            std::span<const std::uint8_t> font) {
    auto fonts = edit::collect_page_fonts(document, page);
    if (!fonts) return std::nullopt;
    for (const edit::PageFont& candidate : *fonts) {
        if (candidate.name.starts_with(kApprovedPrefix)) continue;
        // Programs are compared byte for byte, so the same font embedded as a subset does not
        // match.
        if (std::ranges::equal(candidate.program, font)) return candidate.name;
    }
    return std::nullopt;
}

}  // namespace ts::ui
