/*
 * The pick functions open a file dialog together with a continuation, and the read functions turn
 * a chosen path into a document edit. A continuation is handed the scope again along with the
 * path, so it holds no reference to the scope that opened the dialog. The readers share one order:
 * the file is read first and an edit is made only when bytes came back, so a failed read leaves
 * the document as it was.
 */
#include "ui/editing/image_picks.hpp"

#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/image_commands.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/chosen_path_steps.hpp"
#include "ui/files/image_pickers.hpp"

namespace ts::ui {

namespace {

// on_first_chosen_path carries a value through to its callback; adding an image has nothing to
// carry, so this empty type fills the place.
struct NoImageData {};

}  // namespace

void pick_image_to_add(const AreaScope& scope) {
    pick_image(scope.transfers, scope.notice, scope.shell, scope.documents, "Choose an image",
               on_first_chosen_path(
                   NoImageData{}, [](const AreaScope& scope, NoImageData, const std::string& path) {
                       read_image_to_add(scope, path);
                   }));
}

void pick_button_icon(const AreaScope& scope, std::string field_name) {
    pick_image(scope.transfers, scope.notice, scope.shell, scope.documents, "Select Icon",
               on_button_icon_chosen(std::move(field_name)));
}

PickContinuation on_button_icon_chosen(std::string field_name) {
    // The lambda captures nothing: the field name travels as the carried value and is owned by the
    // continuation, so it outlives the caller's string.
    return on_first_chosen_path(std::move(field_name), [](const AreaScope& scope, std::string name,
                                                          const std::string& path) {
        read_button_icon(scope, name, path);
    });
}

void read_image_to_add(const AreaScope& scope, const std::string& path) {
    if (cos::SharedBytes bytes = read_picked_image(scope.notice, path))
        add_picked_image(scope.edit_scope(), path_file_name(path, ""), std::move(bytes));
}

void read_button_icon(const AreaScope& scope, const std::string& field_name,
                      const std::string& path) {
    // An empty result skips the edit; the notice goes along so that the read itself can report the
    // failure.
    if (cos::SharedBytes bytes = read_picked_image(scope.notice, path))
        apply_edit(scope.edit_scope(), engine::edits::SetFieldImage{field_name, std::move(bytes)});
}

void read_replacement_image(const AreaScope& scope, AddedImageTarget target,
                            const std::string& path) {
    if (cos::SharedBytes bytes = read_picked_image(scope.notice, path))
        apply_edit(scope.edit_scope(),
                   engine::edits::ReplaceAddedImage{path_file_name(path, ""), std::move(bytes),
                                                    target.page, target.item_index});
}

void read_replacement_image_on_page(const AreaScope& scope, PageImageTarget target,
                                    const std::string& path) {
    // ImageReplace takes the bytes before the file name, the reverse of ReplaceAddedImage above;
    // page and image belong to the ImageOperation around it.
    if (cos::SharedBytes bytes = read_picked_image(scope.notice, path))
        apply_edit(scope.edit_scope(),
                   engine::edits::ImageOperation{
                       engine::edits::ImageReplace{std::move(bytes), path_file_name(path, "")},
                       target.page, target.image});
}

}  // namespace ts::ui
