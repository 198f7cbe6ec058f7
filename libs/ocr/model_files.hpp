#pragma once
// Where the two recognition model files are looked for: TESSOLAN_MODELS,
// then beside the executable, then the build's own folder.
#include <filesystem>
#include <optional>
#include <vector>

namespace ts::ocr {

inline constexpr const char* kDetectionModelName = "text-detection.traineddata";
inline constexpr const char* kRecognitionModelName = "text-recognition.traineddata";

struct ModelPaths {
    std::filesystem::path detection;
    std::filesystem::path recognition;
    friend bool operator==(const ModelPaths&, const ModelPaths&) = default;
};

// In search order; the folders are not checked.
std::vector<std::filesystem::path> model_folder_candidates();

// "models", "../Resources/models" and "../share/tessolan/models" below
// `folder`, in this order.
std::vector<std::filesystem::path> relative_model_folders(const std::filesystem::path& folder);

// Both model files of `folder`, when both are regular files.
std::optional<ModelPaths> model_files_in(const std::filesystem::path& folder);

// The first candidate folder that holds both files.
std::optional<ModelPaths> find_ocr_models();

// Whether the model files are there; nothing is loaded.
bool ocr_models_available();

}  // namespace ts::ocr
