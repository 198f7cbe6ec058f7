#pragma once
// Stand-in for portable mode, the recovery store and document script
// requests until they land.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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

void handle_document_script_requests(App& app);

// No recovery snapshots are kept yet.
void discard_recovery_snapshot(App& app, std::uint64_t document);
// Nothing is autosaved yet.
void autosave_dirty_documents(App& app);

}  // namespace ts::ui
