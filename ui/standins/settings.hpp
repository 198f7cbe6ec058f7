#pragma once
// Stand-in for portable mode and the recovery store until they land.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/open_worker/open_worker.hpp"
#include "ui/recovery/recovery_entry.hpp"

namespace ts::ui {

struct App;

// Portable mode stays off.
void init_portable_mode();
std::optional<std::filesystem::path> portable_data_folder();
struct PortableFailure {
    std::filesystem::path folder;
    std::string error;
};
std::optional<PortableFailure> portable_failure();

// No recovery folder yet.
std::optional<std::filesystem::path> recovery_folder_path();
void load_recovery_candidates(App& app, const std::filesystem::path& folder);

// The autosave table is the App's map of recorded entries until the
// recovery store lands; discarding only forgets the entry.
void record_recovery_entry(App& app, std::uint64_t document, RecoveryEntry entry);
void discard_recovery_snapshot(App& app, std::uint64_t document);
// The snapshot's bytes, read like any local file.
std::expected<std::vector<std::uint8_t>, std::string> read_recovery_snapshot(
    const open_source::RecoverySnapshot& snapshot);
// Nothing is autosaved yet.
void autosave_dirty_documents(App& app);

}  // namespace ts::ui
