/*
 * Carries out the action chosen in an image's menu, given the page and image it was opened on. One
 * switch sends each kind to the editing, file, link or text recognition code with just the parts
 * of App that code needs. Saving and linking first have to look something up, so they have
 * functions of their own here.
 */
#include "ui/app/image_menu_actions.hpp"

#include <string>
#include <utility>

#include "ui/app/app.hpp"
#include "ui/editing/image_file_copy.hpp"
#include "ui/files/image_pickers.hpp"
#include "ui/files/result_files.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/ocr_ui/ocr_options.hpp"

namespace ts::ui {

void save_image_as_dialog(App& app, std::uint64_t page, std::uint64_t image) {
    auto file = image_file_to_save(app.documents, app.notice, page, image);
    // Without a file there is nothing to save, and no folder is asked for.
    if (!file) return;
    save_files_to_folder(app.transfers, app.notice, app.gui_context,
                         {ResultFile{std::move(file->name), std::move(file->bytes)}},
                         std::string(tr("Save image")));
}

void create_link_on_image(App& app, std::uint64_t page, std::uint64_t image) {
    // The link takes the image's rectangle on the page; if none is found, no dialog opens.
    if (const std::optional<cos::Rect> r = image_page_rect(app.documents, page, image))
        open_link_dialog(app.documents, app.dialogs.property_dialogs.link_props, app.requests,
                         app.notice, page, *r, false, 0);
}

void carry_out_image_menu_action(App& app, const ImageMenuAction& action) {
    // There is no default case and nothing after the switch, so a new kind does nothing until it
    // gets a case here.
    switch (action.kind) {
        case ImageMenuActionKind::Replace:
            // Only starts the choice of a file; page and image travel along as the target for the
            // edit that follows.
            return pick_replacement_image_on_page(app.transfers, app.notice, app.gui_context,
                                                  app.documents, {action.page, action.image});
        case ImageMenuActionKind::SaveAs:
            return save_image_as_dialog(app, action.page, action.image);
        case ImageMenuActionKind::Copy:
            copy_image(app.documents, app.notice, app.snapshots, action.page, action.image);
            return;
        case ImageMenuActionKind::CopyOriginal:
            return copy_image_file_to_clipboard(app.documents, app.notice, app.snapshots,
                                                action.page, action.image);
        case ImageMenuActionKind::Cut:
            // Cutting and marking for redaction take the edit scope, while the copying cases get
            // by with the documents, the notice and the snapshots.
            return cut_image(edit_scope(app), app.snapshots, action.page, action.image);
        case ImageMenuActionKind::Redact:
            return mark_image_for_redaction(edit_scope(app), app.redaction.current_props,
                                            action.page, action.image);
        case ImageMenuActionKind::CreateLink:
            return create_link_on_image(app, action.page, action.image);
        case ImageMenuActionKind::RecognizeText:
            // Works on the whole page, so the image index is not passed on.
            return recognize_text_on_page(app.recognition.options, app.requests, action.page);
    }
}

}  // namespace ts::ui
