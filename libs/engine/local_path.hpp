#pragma once
// This edition reads and writes only ordinary local files: the path policy,
// the checked file reader and the folder where the program keeps its data.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::engine {

// Largest file the program reads: 128 MiB.
inline constexpr std::uint64_t kLocalFileLimit = 134'217'728;

// Whether the path is written the Windows way: a backslash anywhere, or a
// drive letter with its colon ("C:" alone or followed by "/"). Such paths
// keep the Windows rules against streams and device names; elsewhere a
// colon or "aux" is an ordinary part of a Linux file name.
bool is_windows_form_path(std::string_view path);

// Nothing when the path shape is allowed, else the refusal text. Network and
// URL shapes ("\\server", "//", "//?/", "scheme://") are refused always;
// streams and device names only in a path of Windows form.
std::optional<std::string> check_local_path(std::string_view path);

// The bytes of a regular local file of at most 128 MiB, or a refusal or the
// system's error text. The file is opened without following a final link and
// without blocking, and checked again once open, so a FIFO or device never
// blocks or streams forever.
std::expected<std::vector<std::uint8_t>, std::string> open_local_file_checked(
    std::string_view path);

// Opens the path without following a final link and without blocking, and
// reads at most `size_limit` + 1 bytes of it; a file that is not regular or
// is larger than `size_limit` once open gives `refusal`.
std::expected<std::vector<std::uint8_t>, std::string> read_regular_file(const std::string& path,
                                                                        std::uint64_t size_limit,
                                                                        std::string_view refusal);

// Makes the folder with its parents and creates and deletes ".write-test"
// in it; the system's error text of the step that failed. The probe opens
// without following a link or blocking, so a link there truncates nothing
// and a FIFO blocks nothing.
std::expected<void, std::string> probe_writable_folder(const std::filesystem::path& folder);

// The profile folder: TESSOLAN_LOCAL_PROFILE_DIR; else "Data" beside the
// executable when a regular file "TessolanLocal.portable" lies there and
// "Data" passes probe_writable_folder (else settings would go where nothing
// can be kept); else "TessolanLocal" under LOCALAPPDATA, $XDG_DATA_HOME or
// ~/.local/share, neither created nor tested for writing.
std::optional<std::filesystem::path> profile_folder();

// What profile_folder reads of the system, so tests can supply their own.
struct ProfileSources {
    // Value of an environment variable, nothing when unset.
    std::function<std::optional<std::string>(const char*)> variable;
    // Folder of the running executable, nothing when it cannot be found.
    std::optional<std::filesystem::path> executable_folder;
    // Whether a portable "Data" folder can be used.
    std::function<bool(const std::filesystem::path&)> writable;
};

std::optional<std::filesystem::path> profile_folder_from(const ProfileSources& sources);

}  // namespace ts::engine
