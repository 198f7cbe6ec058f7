#pragma once
// The short location line under a pinned folder's name: where the folder
// lives relative to the home folder, cloud-storage folders named by their
// provider. Pure functions of their texts.
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

// The folder's parent (the folder itself for "/"): "~" for the home folder,
// the components below it joined by " › " (a cloud-storage prefix shown as
// its provider), or the parent path whole when it is outside the home
// folder or no home folder is given. Invalid UTF-8 is replaced.
std::string folder_location_label(std::string_view folder, std::optional<std::string_view> home);

// "Provider · account" of a cloud-storage folder name "Provider-account".
std::string cloud_folder_label(std::string_view name);

}  // namespace ts::ui
