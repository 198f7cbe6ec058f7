#pragma once
// Portable mode: a marker file beside the executable moves the log folder
// into a "Data" folder there, when that folder can be written. Decided once
// per process. (Settings and recovery follow engine::profile_folder.)
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace ts::ui {

namespace portable_state {
struct Off {};
struct On {
    std::filesystem::path data_folder;
};
struct Unwritable {
    std::filesystem::path marker;
    std::filesystem::path data_folder;
    std::string error;  // the system's text of the step that failed
};
}  // namespace portable_state

using PortableStatus =
    std::variant<portable_state::Off, portable_state::On, portable_state::Unwritable>;

// "portable.txt", else "TessolanLocal.portable", when it is a regular file;
// a folder or a link does not count, as for the profile folder's marker.
std::optional<std::filesystem::path> find_portable_marker(const std::filesystem::path& folder);

// The status for an executable in `folder`; probes "Data" for writing.
PortableStatus open_portable_data_folder(const std::optional<std::filesystem::path>& folder);

// Decides the process's status on the first call and logs it; later calls
// give the same status.
const PortableStatus& init_portable_mode();

// The data folder while portable mode is on.
std::optional<std::filesystem::path> portable_data_folder();
// What failed when a marker was found but "Data" can't be written.
std::optional<portable_state::Unwritable> portable_failure();

}  // namespace ts::ui
