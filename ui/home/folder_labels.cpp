/*
 * Turns a folder's path into the short location text shown beside its name. folder_location_label
 * takes the parent, compares it with the home folder component by component, and joins what lies
 * below; cloud_folder_label supplies the leading part for cloud-storage folders. The work is done
 * on views into the caller's strings, and no file system is consulted.
 */
#include "ui/home/folder_labels.hpp"

#include <vector>

#include "base/utf8.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kJoin = " \u203A ";
constexpr std::size_t kMaxAccountChars = 32;

// Empty parts are dropped, so "/a//b/" and "/a/b" give the same list and repeated or trailing
// slashes do not affect the comparison with home.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// "/a/b/" gives "/a", "/a" gives "/", and both "/" and a name without a slash come back as they
// are.
std::string_view parent_of(std::string_view folder) {
    std::string_view rest = folder;
    while (rest.size() > 1 && rest.back() == '/') rest.remove_suffix(1);
    const std::size_t slash = rest.rfind('/');
    if (slash == std::string_view::npos) return folder;
    if (slash == 0) return rest.size() == 1 ? folder : rest.substr(0, 1);
    return rest.substr(0, slash);
}

std::string cut_account(std::string_view account) {
    const std::vector<char32_t> points = base::code_points(account);
    if (points.size() <= kMaxAccountChars) return base::utf8_lossy(account);
    std::string out;
    // Copies 31 code points, so that the ellipsis brings the total to exactly 32. Counting code
    // points rather than bytes avoids splitting a character.
    for (std::size_t i = 0; i + 1 < kMaxAccountChars; ++i) base::append_utf8(out, points[i]);
    return out + "\u2026";
}

}  // namespace

// "GoogleDrive-work" gives "Google Drive · work", and "OneDrive-SharedLibraries-Team" gives
// "SharePoint · Team". A name without a hyphen gives the provider alone.
std::string cloud_folder_label(std::string_view name) {
    const std::size_t hyphen = name.find('-');
    std::string_view provider_part = name.substr(0, hyphen);
    std::string_view rest =
        hyphen == std::string_view::npos ? std::string_view{} : name.substr(hyphen + 1);
    std::string provider(provider_part);
    if (provider == "GoogleDrive") provider = "Google Drive";
    if (provider == "OneDrive") {
        const std::size_t next = rest.find('-');
        if (next != std::string_view::npos && rest.substr(0, next) == "SharedLibraries") {
            provider = "SharePoint";
            rest = rest.substr(next + 1);
        }
    }
    // The account ends at the next hyphen: "Box-a-b" shows only "a".
    const std::string_view account = rest.substr(0, rest.find('-'));
    provider = base::utf8_lossy(provider);
    if (account.empty()) return provider;
    return provider + " \u00B7 " + cut_account(account);
}

std::string folder_location_label(std::string_view folder, std::optional<std::string_view> home) {
    const std::string_view parent = parent_of(folder);
    if (!home) return base::utf8_lossy(parent);
    const std::vector<std::string_view> base_parts = components(*home);
    const std::vector<std::string_view> parts = components(parent);
    // Whole components are compared, so "/home/user2" is not taken to be inside "/home/user". The
    // size test must come before std::equal, which reads as many parts as home has. An empty or
    // relative home never matches.
    const bool inside = home->starts_with('/') && parent.starts_with('/') &&
                        parts.size() >= base_parts.size() &&
                        std::equal(base_parts.begin(), base_parts.end(), parts.begin());
    if (!inside) return base::utf8_lossy(parent);
    std::vector<std::string_view> below(
        parts.begin() + static_cast<std::ptrdiff_t>(base_parts.size()), parts.end());
    if (below.empty()) return "~";
    std::string label;
    std::size_t first = 0;
    // Three components are needed before below[2] may be read; "Library/CloudStorage" itself is
    // shown as plain components.
    if (below.size() >= 3 && below[0] == "Library") {
        if (below[1] == "CloudStorage") {
            label = cloud_folder_label(below[2]);
            first = 3;
        } else if (below[1] == "Mobile Documents" && below[2] == "com~apple~CloudDocs") {
            label = "iCloud Drive";
            first = 3;
        }
    }
    std::string joined;
    for (std::size_t i = first; i < below.size(); ++i) {
        if (i > first) joined += kJoin;
        joined += base::utf8_lossy(below[i]);
    }
    if (label.empty()) return joined;
    if (joined.empty()) return label;
    return label + std::string(kJoin) + joined;
}

}  // namespace ts::ui
