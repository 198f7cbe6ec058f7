#pragma once
// What a pick from the open dialog is for. The numbers travel with the
// pick and the dispatchers switch on them, so they never change.
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/files/file_picker.hpp"

namespace ts::ui {

enum class FilePickPurpose : std::uint8_t {
    LoadFont = 0,
    CombineFiles = 1,
    InsertFiles = 2,
    ReplaceFromFile = 3,
    RecognizeFiles = 4,
    CreateCombined = 5,
    CreateSeparate = 6,
    LoadWordList = 7,
    OpenFiles = 8,
};

// The dialog's filters for a purpose number; any number not listed,
// above 8 too, gets the single "PDF" filter.
std::vector<FileFilter> purpose_filters(std::uint8_t purpose);

// The open dialog of the purpose with its filters only, payload 0.
void pick_files_for_purpose(FileTransfers& transfers, NoticeState& notice,
                            std::weak_ptr<ShellContext> shell, const Documents& documents,
                            std::uint8_t purpose, bool multiple);

}  // namespace ts::ui
