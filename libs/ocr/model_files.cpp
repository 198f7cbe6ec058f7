/*
 * Builds an ordered list of folders and returns the model pair of the first one holding both
 * files. Nothing is remembered between calls, so a changed variable or newly added file counts at
 * the next search.
 */
#include "ocr/model_files.hpp"

#include <cstdlib>
#include <system_error>

namespace ts::ocr {

namespace fs = std::filesystem;

namespace {

bool is_regular_file_quietly(const fs::path& path) {
    std::error_code error;
    // With an error code, a missing or unreadable path is a plain no instead of an exception.
    return fs::is_regular_file(path, error);
}

std::optional<fs::path> executable_folder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // Without a readable link the folders beside the executable drop out and the search goes on.
    if (error || !self.has_parent_path()) return std::nullopt;
    return self.parent_path();
}

}  // namespace

std::vector<fs::path> relative_model_folders(const fs::path& folder) {
    return {folder / "models", folder / "../Resources/models", folder / "../share/tessolan/models"};
}

std::vector<fs::path> model_folder_candidates() {
    std::vector<fs::path> folders;
    // Set, even to nothing: an empty value names the working folder.
    if (const char* named = std::getenv("TESSOLAN_MODELS")) {
        folders.emplace_back(*named ? fs::path(named) : fs::path("."));
    }
    if (const auto folder = executable_folder()) {
        for (fs::path& beside : relative_model_folders(*folder))
            folders.push_back(std::move(beside));
    }
    // Added unconditionally, so the list is never empty.
    folders.emplace_back(TS_BUILT_MODELS);
    return folders;
}

std::optional<ModelPaths> model_files_in(const fs::path& folder) {
    ModelPaths paths{folder / kDetectionModelName, folder / kRecognitionModelName};
    // Both files must come from one folder; halves are never combined.
    if (!is_regular_file_quietly(paths.detection) || !is_regular_file_quietly(paths.recognition)) {
        return std::nullopt;
    }
    return paths;
}

std::optional<ModelPaths> find_ocr_models() {
    for (const fs::path& folder : model_folder_candidates()) {
        if (auto paths = model_files_in(folder)) return paths;
    }
    return std::nullopt;
}

bool ocr_models_available() { return find_ocr_models().has_value(); }

}  // namespace ts::ocr
