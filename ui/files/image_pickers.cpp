#include "ui/files/image_pickers.hpp"

#include <memory>

#include "base/utf8.hpp"
#include "ui/app/app.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/image_commands.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/files/pick_continuations.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

void pick_image(App& app, std::string_view title, PickContinuation then) {
    FileDialogOptions options;
    options.filters = {image_filter()};
    options.title = std::string(tr(title));
    start_file_dialog(app.transfers, app.notice, app.gui_context,
                      {FileDialogKind::OpenFile, std::move(options)},
                      binding_for_active_document(app.documents), std::move(then));
}

// The chosen file as a shared buffer, or null after its notice.
cos::SharedBytes read_image(NoticeState& notice, const std::string& path) {
    auto bytes = read_local_file(path);
    if (!bytes) {
        set_status_message(notice, kCouldNotRead,
                           {{"name", base::utf8_lossy(path)}, {"e", bytes.error()}});
        return nullptr;
    }
    return std::make_shared<const cos::Bytes>(std::move(*bytes));
}

}  // namespace

FileFilter image_filter() {
    return {std::string(tr("Images")),
            {"png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx"}};
}

void pick_image_to_add(App& app) { pick_image(app, "Choose an image", on_image_to_add_chosen()); }

void pick_button_icon(App& app, std::string field_name) {
    pick_image(app, "Select Icon", on_button_icon_chosen(std::move(field_name)));
}

void pick_replacement_image(App& app, AddedImageTarget target) {
    pick_image(app, "Replace image", on_replacement_image_chosen(target));
}

void pick_replacement_image_on_page(App& app, PageImageTarget target) {
    pick_image(app, "Replace image", on_page_image_replacement_chosen(target));
}

void read_image_to_add(App& app, const std::string& path) {
    if (cos::SharedBytes bytes = read_image(app.notice, path))
        add_picked_image(edit_scope(app), path_file_name(path, ""), std::move(bytes));
}

void read_button_icon(App& app, const std::string& field_name, const std::string& path) {
    if (cos::SharedBytes bytes = read_image(app.notice, path))
        apply_edit(edit_scope(app), engine::edits::SetFieldImage{field_name, std::move(bytes)});
}

void read_replacement_image(App& app, AddedImageTarget target, const std::string& path) {
    if (cos::SharedBytes bytes = read_image(app.notice, path))
        apply_edit(edit_scope(app),
                   engine::edits::ReplaceAddedImage{path_file_name(path, ""), std::move(bytes),
                                                    target.page, target.item_index});
}

void read_replacement_image_on_page(App& app, PageImageTarget target, const std::string& path) {
    if (cos::SharedBytes bytes = read_image(app.notice, path))
        apply_edit(edit_scope(app),
                   engine::edits::ImageOperation{
                       engine::edits::ImageReplace{std::move(bytes), path_file_name(path, "")},
                       target.page, target.image});
}

}  // namespace ts::ui
