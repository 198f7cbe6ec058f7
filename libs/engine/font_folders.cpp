/*
 * Finds the installed fonts that the font layer can load. font_folders asks fontconfig for the
 * starting folders, and scan_font_folders walks such a list depth first with its own stack.
 * Regular files with a font extension go to examine_font, which draws on one read budget shared by
 * the whole walk and appends what passes. Files that can't be read or loaded are dropped without a
 * report, and the final sort makes the order independent of how folders are listed.
 */
#include "engine/font_folders.hpp"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "engine/local_path.hpp"
#include "fonts/font_asset.hpp"

namespace ts::engine {

namespace {

struct WorkItem {
    std::filesystem::path path;
    std::uint64_t depth = 0;
};

// Takes the text after the last dot, so "Sans.TTF" passes while ".ttf", a hidden file without an
// extension, does not. Only ASCII letters are lowered, whatever the locale.
bool has_font_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (name == ".." || dot == std::string::npos || dot == 0) return false;
    const std::string extension = name.substr(dot + 1);
    if (extension.size() != 3) return false;
    std::string lowered = extension;
    for (char& c : lowered) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return lowered == "ttf" || lowered == "otf";
}

// Paths compare component by component: "a/b/" and "a/./b" are "a/b".
std::filesystem::path visit_key(const std::filesystem::path& path) {
    std::filesystem::path normal = path.lexically_normal();
    // Normalising keeps a trailing slash, which leaves an empty file name; the parent of "a/b/" is
    // "a/b". The root "/" has no relative part and stays as it is.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

// A file larger than the remaining budget is skipped without charge, so smaller ones can still
// fit. Otherwise its size is spent before reading and not returned, even if the font is rejected.
void examine_font(const std::filesystem::path& path, std::uint64_t size, std::uint64_t& budget,
                  const FontScanLimits& limits, std::vector<FontFileEntry>& found) {
    if (size > budget) return;
    budget -= size;
    const auto bytes = read_regular_file(path.string(), limits.max_file_size, "not a regular file");
    if (!bytes || !fonts::load_font_file(*bytes)) return;
    const auto names = fonts::read_font_family_name(*bytes);
    if (!names) return;
    found.push_back(FontFileEntry{path, names->family, names->postscript});
}

}  // namespace

std::vector<std::filesystem::path> font_folders() {
    std::vector<std::filesystem::path> folders;
    // A configuration loaded without its fonts lists only the <dir> folders;
    // scanning would add every subfolder. (FcConfigGetConfigDirs names the
    // folders of configuration files, not fonts.)
    FcConfig* config = FcInitLoadConfig();
    if (!config) return folders;
    if (FcStrList* list = FcConfigGetFontDirs(config)) {
        while (FcChar8* dir = FcStrListNext(list)) {
            // The path copies the string, so it outlives the list and the configuration released
            // below.
            folders.emplace_back(reinterpret_cast<const char*>(dir));
        }
        FcStrListDone(list);
    }
    FcConfigDestroy(config);
    return folders;
}

std::vector<FontFileEntry> scan_font_folders(const std::vector<std::filesystem::path>& folders,
                                             const FontScanLimits& limits) {
    std::vector<WorkItem> stack;
    for (std::size_t i = 0; i < folders.size() && i < limits.start_folders; ++i) {
        stack.push_back({folders[i], 0});
    }
    std::uint64_t budget = limits.read_budget;
    std::uint64_t taken = 0;
    std::set<std::filesystem::path> visited;
    std::vector<FontFileEntry> found;
    while (!stack.empty()) {
        if (taken >= limits.entries || budget == 0) break;
        const std::uint64_t waiting = stack.size();  // this entry included
        const WorkItem item = std::move(stack.back());
        stack.pop_back();
        ++taken;

        struct stat info {};
        // Entries skipped here or as duplicates have already been counted in taken, so they use up
        // the entry limit too.
        if (::lstat(item.path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) continue;
        if (!visited.insert(visit_key(item.path)).second) continue;

        if (S_ISDIR(info.st_mode)) {
            // With the default of 3, a folder at depth 3 is still listed and its files, at depth
            // 4, are examined; a folder at depth 4 is not opened.
            if (item.depth > limits.max_listed_depth) continue;
            // Counts the entries finished earlier plus those on the stack when this one was
            // popped. With a limit of 6 and one starting folder, used is 1 and room is 5. The
            // comparison below keeps the unsigned subtraction from wrapping.
            const std::uint64_t used = waiting + (taken - 1);
            std::uint64_t room = used >= limits.entries ? 0 : limits.entries - used;
            std::error_code error;
            std::filesystem::directory_iterator entries(item.path, error);
            // A listing error ends this folder only; entries already pushed are still visited.
            for (; !error && entries != std::filesystem::directory_iterator() && room > 0;
                 entries.increment(error)) {
                stack.push_back({entries->path(), item.depth + 1});
                --room;
            }
        } else if (S_ISREG(info.st_mode) &&
                   static_cast<std::uint64_t>(info.st_size) <= limits.max_file_size &&
                   has_font_extension(item.path)) {
            examine_font(item.path, static_cast<std::uint64_t>(info.st_size), budget, limits,
                         found);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const FontFileEntry& a, const FontFileEntry& b) {
                         if (a.postscript_name != b.postscript_name)
                             return a.postscript_name < b.postscript_name;
                         return a.path < b.path;
                     });
    return found;
}

}  // namespace ts::engine
