/*
 * Covers both ends of choosing an image file. The pick functions start a dialog and give it a
 * continuation; the read functions take a chosen path, load the bytes and turn them into an edit
 * of the document. When the bytes come back null, no edit is made.
 */
#include "ui/app/image_picks.hpp"

#include "ui/app/app.hpp"
#include "ui/app/pick_continuations.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/image_commands.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/image_pickers.hpp"

namespace ts::ui {

void pick_image_to_add(App& app) {
    pick_image(app.transfers, app.notice, app.gui_context, app.documents, "Choose an image",
               on_image_to_add_chosen(app));
}

void pick_button_icon(App& app, std::string field_name) {
    // The field name moves into the continuation, as this call has returned by the time a file is
    // chosen.
    pick_image(app.transfers, app.notice, app.gui_context, app.documents, "Select Icon",
               on_button_icon_chosen(app, std::move(field_name)));
}

void read_image_to_add(App& app, const std::string& path) {
    if (cos::SharedBytes bytes = read_picked_image(app.notice, path))
        add_picked_image(edit_scope(app), path_file_name(path, ""), std::move(bytes));
}

void read_button_icon(App& app, const std::string& field_name, const std::string& path) {
    if (cos::SharedBytes bytes = read_picked_image(app.notice, path))
        apply_edit(edit_scope(app), engine::edits::SetFieldImage{field_name, std::move(bytes)});
}

// Addresses an added image by its item_index, unlike the function below, which addresses an image
// of the page itself; the two targets lead to different edits.
void read_replacement_image(App& app, AddedImageTarget target, const std::string& path) {
    if (cos::SharedBytes bytes = read_picked_image(app.notice, path))
        apply_edit(edit_scope(app), engine::edits::ReplaceAddedImage{path_file_name(path, ""), std::move(bytes),
                                                         target.page, target.item_index});
}

void read_replacement_image_on_page(App& app, PageImageTarget target, const std::string& path) {
    // ImageReplace takes the bytes before the name, the reverse of ReplaceAddedImage.
    if (cos::SharedBytes bytes = read_picked_image(app.notice, path))
        apply_edit(edit_scope(app), engine::edits::ImageOperation{
                            engine::edits::ImageReplace{std::move(bytes), path_file_name(path, "")},
                            target.page, target.image});
}

}  // namespace ts::ui
