#include "ui/standins/settings.hpp"

#include "engine/local_path.hpp"
#include "ui/app/app.hpp"

namespace ts::ui {

void init_portable_mode() {}

std::optional<std::filesystem::path> portable_data_folder() { return std::nullopt; }

std::optional<PortableFailure> portable_failure() { return std::nullopt; }

std::optional<std::filesystem::path> recovery_folder_path() { return std::nullopt; }

void load_recovery_candidates(App&, const std::filesystem::path&) {}

void record_recovery_entry(App& app, std::uint64_t document, RecoveryEntry entry) {
    app.recovery_entries[document] = std::move(entry);
}

void discard_recovery_snapshot(App& app, std::uint64_t document) {
    app.recovery_entries.erase(document);
}

std::expected<std::vector<std::uint8_t>, std::string> read_recovery_snapshot(
    const open_source::RecoverySnapshot& snapshot) {
    // The key comes from a metadata file: it may only name a file in the folder.
    if (snapshot.key.empty() || snapshot.key.find_first_of("/\\") != std::string::npos ||
        snapshot.key == "." || snapshot.key == "..")
        return std::unexpected(std::string("the snapshot's name is not usable"));
    const std::filesystem::path file =
        std::filesystem::path(snapshot.folder) / (snapshot.key + ".pdf");
    return engine::open_local_file_checked(file.string());
}

void autosave_dirty_documents(App&) {}

}  // namespace ts::ui
