/*
 * Decides once per process whether data goes into a "Data" folder beside the executable. The first
 * call to init_portable_mode locates the executable, looks for a marker, probes the folder and
 * logs the outcome; both getters go through it, so whichever runs first triggers the decision.
 * open_portable_data_folder keeps no state of its own, so it can be tried on any folder.
 */
#include "ui/portable/portable.hpp"

#include <sys/stat.h>

#include "base/log.hpp"
#include "engine/local_path.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan::portable";

// /proc/self/exe is a link to the running program. When it can't be read the result is empty,
// which later ends as Off rather than as an error.
std::optional<std::filesystem::path> executable_folder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.has_parent_path()) return std::nullopt;
    return executable.parent_path();
}

PortableStatus decide() {
    PortableStatus status = open_portable_data_folder(executable_folder());
    if (const auto* on = std::get_if<portable_state::On>(&status)) {
        base::logf(base::LogLevel::info, kTarget, "portable mode: settings are kept in {}",
                   on->data_folder.string());
    } else if (const auto* off = std::get_if<portable_state::Unwritable>(&status)) {
        base::logf(base::LogLevel::warn, kTarget,
                   "portable mode is off: {} was found, but {} can't be written ({}); settings "
                   "are kept in the user folder instead",
                   off->marker.string(), off->data_folder.string(), off->error);
    }
    return status;
}

}  // namespace

std::optional<std::filesystem::path> find_portable_marker(const std::filesystem::path& folder) {
    for (const char* name : {"portable.txt", "TessolanLocal.portable"}) {
        const std::filesystem::path marker = folder / name;
        struct stat info {};
        // lstat looks at the entry itself, where stat would follow a link to its target. A name
        // that fails the test is passed over, and the next one still gets its turn.
        if (::lstat(marker.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return marker;
    }
    return std::nullopt;
}

PortableStatus open_portable_data_folder(const std::optional<std::filesystem::path>& folder) {
    if (!folder) return portable_state::Off{};
    const auto marker = find_portable_marker(*folder);
    if (!marker) return portable_state::Off{};
    const std::filesystem::path data = *folder / "Data";
    if (auto probed = engine::probe_writable_folder(data); !probed)
        return portable_state::Unwritable{*marker, data, std::move(probed.error())};
    return portable_state::On{data};
}

const PortableStatus& init_portable_mode() {
    // The static is set up on the first call, even with several threads calling, and lives until
    // exit, so the returned reference stays valid. A marker added later has no effect until a
    // restart.
    static const PortableStatus status = decide();
    return status;
}

std::optional<std::filesystem::path> portable_data_folder() {
    if (const auto* on = std::get_if<portable_state::On>(&init_portable_mode()))
        return on->data_folder;
    return std::nullopt;
}

std::optional<portable_state::Unwritable> portable_failure() {
    if (const auto* off = std::get_if<portable_state::Unwritable>(&init_portable_mode()))
        return *off;
    return std::nullopt;
}

}  // namespace ts::ui
