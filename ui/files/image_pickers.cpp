/*
 * Starts open dialogs for one image and reads the file that was picked. Both replacement pickers
 * go through pick_image with the same title and differ only in the action they attach, which
 * carries the target until the dialog is answered. Reading is a separate step that starts from a
 * path and reports its own failure.
 */
#include "ui/files/image_pickers.hpp"

#include <memory>

#include "base/utf8.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

FileFilter image_filter() {
    return {std::string(tr("Images")),
            {"png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx"}};
}

// The title must arrive in English, because it is the key translated here. The binding is made as
// the dialog starts, so it records the document the user was looking at then.
void pick_image(FileTransfers& transfers, NoticeState& notice, std::weak_ptr<ShellContext> shell,
                const Documents& documents, std::string_view title, PickAction then) {
    FileDialogOptions options;
    options.filters = {image_filter()};
    options.title = std::string(tr(title));
    start_file_dialog(transfers, notice, std::move(shell),
                      {FileDialogKind::OpenFile, std::move(options)},
                      binding_for_active_document(documents), std::move(then));
}

void pick_replacement_image(FileTransfers& transfers, NoticeState& notice,
                            std::weak_ptr<ShellContext> shell, const Documents& documents,
                            AddedImageTarget target) {
    pick_image(transfers, notice, std::move(shell), documents, "Replace image",
               ReplaceAddedImage{target});
}

void pick_replacement_image_on_page(FileTransfers& transfers, NoticeState& notice,
                                    std::weak_ptr<ShellContext> shell, const Documents& documents,
                                    PageImageTarget target) {
    pick_image(transfers, notice, std::move(shell), documents, "Replace image",
               ReplacePageImage{target});
}

// Null means the user was already told why, so a caller only has to stop.
cos::SharedBytes read_picked_image(NoticeState& notice, const std::string& path) {
    auto bytes = read_local_file(path);
    if (!bytes) {
        // A path need not be valid UTF-8; the lossy form is for display, while the read above used
        // the original bytes.
        set_status_message(notice, kCouldNotRead,
                           {{"name", base::utf8_lossy(path)}, {"e", bytes.error()}});
        return nullptr;
    }
    return std::make_shared<const cos::Bytes>(std::move(*bytes));
}

}  // namespace ts::ui
