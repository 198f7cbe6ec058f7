#include "ui/standins/settings.hpp"

#include "ui/app/app.hpp"

namespace ts::ui {

void init_portable_mode() {}

std::optional<std::filesystem::path> portable_data_folder() { return std::nullopt; }

std::optional<PortableFailure> portable_failure() { return std::nullopt; }

std::optional<std::filesystem::path> recovery_folder_path() { return std::nullopt; }

void load_recovery_candidates(App&, const std::filesystem::path&) {}

void handle_document_script_requests(App&) {}

void discard_recovery_snapshot(App&, std::uint64_t) {}

void autosave_dirty_documents(App&) {}

}  // namespace ts::ui
