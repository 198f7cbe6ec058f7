/*
 * Decides which paths the program may open, reads the accepted file and chooses the folder for its
 * data. A path is checked first as text, then in the canonical form that realpath gives, then
 * through lstat, and once more on the open descriptor in read_regular_file, so each step must run
 * before the next one touches the file. Refusals and system errors come back as text in the error
 * value. The choice of the data folder works on ProfileSources alone; profile_folder only binds it
 * to the real environment, the running executable and the write probe.
 */
#include "engine/local_path.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "base/owned_fd.hpp"
#include "engine/file_bytes.hpp"

namespace ts::engine {

namespace {

constexpr std::string_view kNetworkPathText =
    "Network, device and URL paths are disabled in Tessolan Local";
constexpr std::string_view kStreamText = "Alternate data streams are disabled in Tessolan Local";
constexpr std::string_view kDeviceNameText = "Reserved device names are disabled in Tessolan Local";
constexpr std::string_view kNetworkDestinationText = "Network destinations are disabled";
constexpr std::string_view kPathKindText = "Input must be a regular file up to 128 MiB";
constexpr std::string_view kOpenedKindText = "Tessolan Local opens regular files up to 128 MiB";
constexpr std::string_view kGrewText = "Input grew beyond the 128 MiB limit";

// Lower-case, UTF-8; the superscript digits ¹ ² ³ are U+00B9, U+00B2, U+00B3.
constexpr std::array<std::string_view, 30> kReservedNames = {
    "con",         "prn",         "aux",         "nul",         "com1",        "com2",
    "com3",        "com4",        "com5",        "com6",        "com7",        "com8",
    "com9",        "lpt1",        "lpt2",        "lpt3",        "lpt4",        "lpt5",
    "lpt6",        "lpt7",        "lpt8",        "lpt9",        "com\xC2\xB9", "com\xC2\xB2",
    "com\xC2\xB3", "lpt\xC2\xB9", "lpt\xC2\xB2", "lpt\xC2\xB3", "conin$",      "conout$",
};
constexpr std::string_view kClockName = "clock$";

char path_ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Only the name before the first dot counts, without trailing spaces and with ASCII letters
// lowered: "CON .pdf" gives "CON ", then "CON", then "con", which is in the table. Other bytes
// stay as they are, so the superscript digits must match byte for byte.
bool is_reserved_device_name(std::string_view component) {
    std::string_view stem = component.substr(0, component.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    // No reserved name is shorter than three bytes. The empty stem of ".." or of an empty
    // component also ends here.
    if (stem.size() <= 2) return false;
    std::string lowered(stem);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), path_ascii_lower);
    return lowered == kClockName ||
           std::find(kReservedNames.begin(), kReservedNames.end(), lowered) != kReservedNames.end();
}

std::string system_error_text(int error) { return std::generic_category().message(error); }

// Two leading slashes of either kind mean a network place, except after the prefix "//?/", which
// means one only when "unc/" follows. "//?/C:/a" passes and "//?/UNC/server/a" does not.
bool is_network_destination(std::string_view canonical) {
    std::string text(canonical);
    std::replace(text.begin(), text.end(), '\\', '/');
    std::transform(text.begin(), text.end(), text.begin(), path_ascii_lower);
    const bool long_path = text.starts_with("//?/");
    return (text.starts_with("//") && !long_path) || text.starts_with("//?/unc/");
}

// The limit itself is accepted. The cast would turn a negative size into a huge one, which fails
// the comparison.
bool acceptable_file(const struct stat& info) {
    return S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) <= kLocalFileLimit;
}

// An empty variable counts as unset, so that the next choice in profile_folder_from gets its turn.
std::optional<std::string> nonempty_variable(const ProfileSources& sources, const char* name) {
    std::optional<std::string> value = sources.variable(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

std::optional<std::filesystem::path> running_executable_folder() {
    std::error_code error;
    // The kernel keeps this link to the program's file. With the error_code overload a failure is
    // a value and not an exception, and the portable choice is then skipped.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) return std::nullopt;
    return executable.parent_path();
}

}  // namespace

bool is_windows_form_path(std::string_view path) {
    if (path.find('\\') != std::string_view::npos) return true;
    // The length tests come before the indexing: "C:" is accepted at size 2 without reading a
    // third byte. "C:a.pdf" and "1:/a.pdf" are not of Windows form.
    return path.size() >= 2 && is_ascii_letter(path[0]) && path[1] == ':' &&
           (path.size() == 2 || path[2] == '/');
}

std::optional<std::string> check_local_path(std::string_view path) {
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    // These shapes are refused before the question of Windows form, so they fail in every path. A
    // zero byte must not get further because c_str() would end there: "a", zero, "b.pdf" would be
    // opened as "a".
    if (slashed.starts_with("//") || slashed.find("://") != std::string::npos ||
        slashed.find('\0') != std::string::npos) {
        return std::string(kNetworkPathText);
    }
    // A colon or "aux" is an ordinary Linux file name; only a path written
    // the Windows way could mean a stream or a device.
    if (!is_windows_form_path(path)) return std::nullopt;
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        // The last component has no slash after it; min turns npos into the length of the text.
        // "C:/docs/aux" is walked as "C:", "docs" and "aux", and the third is refused.
        const std::size_t end = std::min(slashed.find('/', start), slashed.size());
        const std::string_view component = std::string_view(slashed).substr(start, end - start);
        // Only the first component may be a drive, so the colon in "C:/docs/a.pdf:stream" is still
        // refused. The second byte needs no test: after a letter, a colon in a two-byte component
        // can only be that byte.
        const bool drive = first && component.size() == 2 && is_ascii_letter(component[0]);
        if (!drive && component.find(':') != std::string_view::npos) {
            return std::string(kStreamText);
        }
        if (is_reserved_device_name(component)) return std::string(kDeviceNameText);
        if (end == slashed.size()) break;
        start = end + 1;
    }
    return std::nullopt;
}

std::expected<std::vector<std::uint8_t>, std::string> open_local_file_checked(
    std::string_view path) {
    if (std::optional<std::string> refusal = check_local_path(path)) {
        return std::unexpected(std::move(*refusal));
    }
    // realpath needs a terminated string, which a string_view does not promise.
    const std::string path_text(path);
    std::array<char, PATH_MAX> resolved{};
    if (::realpath(path_text.c_str(), resolved.data()) == nullptr) {
        return std::unexpected(system_error_text(errno));
    }
    const std::string canonical(resolved.data());
    // The first check saw the path only as it was written; links and ".." may have led to a
    // different one.
    if (is_network_destination(canonical))
        return std::unexpected(std::string(kNetworkDestinationText));

    // The canonical form holds no links, so lstat sees the file itself; a FIFO
    // or device is refused here, before anything opens it.
    struct stat info {};
    if (::lstat(canonical.c_str(), &info) != 0) return std::unexpected(system_error_text(errno));
    if (!acceptable_file(info)) return std::unexpected(std::string(kPathKindText));

    // A file that changes its kind or size after lstat is refused with kOpenedKindText, so the
    // text tells which of the two checks failed.
    auto bytes = read_regular_file(canonical, kLocalFileLimit, kOpenedKindText);
    if (!bytes) return bytes;
    // read_regular_file may return one byte more than the limit. That byte shows that the file
    // grew after its size was taken.
    if (bytes->size() > kLocalFileLimit) return std::unexpected(std::string(kGrewText));
    return bytes;
}

std::expected<std::vector<std::uint8_t>, std::string> read_regular_file(const std::string& path,
                                                                        std::uint64_t size_limit,
                                                                        std::string_view refusal) {
    // O_NOFOLLOW and O_NONBLOCK: a link or FIFO swapped in since the caller's
    // check can neither redirect nor block the open; fstat then judges what
    // was opened.
    const base::OwnedFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0) return std::unexpected(system_error_text(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return std::unexpected(system_error_text(errno));
    if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > size_limit) {
        return std::unexpected(std::string(refusal));
    }
    // The cap is one above the limit so that a growing file comes out too long, instead of being
    // cut to a length that looks valid.
    return read_file_bytes(file.get(), static_cast<std::uint64_t>(info.st_size), size_limit + 1);
}

// The first usable source wins. With XDG_DATA_HOME "relative" and HOME "/h" the result is
// "/h/.local/share/TessolanLocal".
std::optional<std::filesystem::path> profile_folder_from(const ProfileSources& sources) {
    if (std::optional<std::string> folder =
            nonempty_variable(sources, "TESSOLAN_LOCAL_PROFILE_DIR")) {
        return std::filesystem::path(*folder);
    }
    if (sources.executable_folder) {
        const std::filesystem::path marker = *sources.executable_folder / "TessolanLocal.portable";
        struct stat info {};
        const std::filesystem::path data = *sources.executable_folder / "Data";
        // The order of the tests matters: the probe creates "Data", so it may run only once the
        // marker is found. lstat does not follow links, so a link to a marker is no marker. An
        // empty std::function would throw when called, hence the test of writable itself.
        if (::lstat(marker.c_str(), &info) == 0 && S_ISREG(info.st_mode) && sources.writable &&
            sources.writable(data)) {
            return data;
        }
    }
    if (std::optional<std::string> folder = nonempty_variable(sources, "LOCALAPPDATA")) {
        return std::filesystem::path(*folder) / "TessolanLocal";
    }
    // Linux keeps per-user data under the XDG data folder; a relative value is
    // invalid there and ignored.
    if (std::optional<std::string> folder = nonempty_variable(sources, "XDG_DATA_HOME");
        folder && folder->starts_with('/')) {
        return std::filesystem::path(*folder) / "TessolanLocal";
    }
    if (std::optional<std::string> home = nonempty_variable(sources, "HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / "TessolanLocal";
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> profile_folder() {
    ProfileSources sources;
    sources.variable = [](const char* name) -> std::optional<std::string> {
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
    sources.executable_folder = running_executable_folder();
    sources.writable = [](const std::filesystem::path& folder) {
        return probe_writable_folder(folder).has_value();
    };
    return profile_folder_from(sources);
}

std::expected<void, std::string> probe_writable_folder(const std::filesystem::path& folder) {
    std::error_code error;
    // An existing folder gives no error here, so success does not yet mean that files can be
    // created in it; the probe file settles that.
    std::filesystem::create_directories(folder, error);
    if (error) return std::unexpected(error.message());
    const std::filesystem::path probe = folder / ".write-test";
    // With these flags a link at the probe's name makes the open fail, and so does a FIFO without
    // a reader. Both count as a folder that can't be used.
    const int file = ::open(
        probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (file < 0) return std::unexpected(system_error_text(errno));
    ::close(file);
    ::unlink(probe.c_str());
    return {};
}

}  // namespace ts::engine
