/*
 * Maps a pick's purpose number to the filters of the open dialog, then opens the picker with those
 * filters and the same number, so whoever handles the pick can tell what it was for.
 */
#include "ui/files/pick_purposes.hpp"

#include <string>

#include "ui/i18n/translate.hpp"

namespace ts::ui {

std::vector<FileFilter> purpose_filters(std::uint8_t purpose) {
    const FileFilter pdf{"PDF", {"pdf"}};
    // The enum has a fixed underlying type, so casting an unlisted number such as 200 is well
    // defined and reaches `default`.
    switch (static_cast<FilePickPurpose>(purpose)) {
        case FilePickPurpose::CombineFiles:
        case FilePickPurpose::InsertFiles:
        case FilePickPurpose::CreateCombined:
        case FilePickPurpose::CreateSeparate:
            // The wide filter comes first and plain PDF second, as a narrower choice.
            return {{std::string(tr("PDF, images and text")),
                     {"pdf", "png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx",
                      "txt", "text"}},
                    pdf};
        case FilePickPurpose::LoadWordList:
            return {{std::string(tr("Text")), {"txt"}}};
        default:
            return {pdf};
    }
}

void pick_files_for_purpose(FileTransfers& transfers, NoticeState& notice,
                            std::weak_ptr<ShellContext> shell, const Documents& documents,
                            std::uint8_t purpose, bool multiple) {
    FileDialogOptions options;
    options.filters = purpose_filters(purpose);
    show_file_picker(transfers, notice, std::move(shell), documents, purpose, 0, std::move(options),
                     multiple);
}

}  // namespace ts::ui
