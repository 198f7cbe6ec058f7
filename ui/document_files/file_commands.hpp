#pragma once
// The File menu's commands that open, save, close and revert documents,
// those that make new documents and those that pick files to make new
// documents from.
#include <span>

#include "ui/document_files/files_area.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<FilesArea>> files_commands();

}  // namespace ts::ui
