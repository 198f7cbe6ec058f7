#pragma once
// Stand-in for the settings record, portable mode and recovery until they
// land: the stored settings text is kept as it was read and written back.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

struct App;

void restore_settings(App& app, std::string_view settings_text);
std::string write_settings(const App& app);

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

}  // namespace ts::ui
