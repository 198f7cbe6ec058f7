/*
 * Routes a choice made in the image menu to the code that carries it out. The action names its
 * image by page and image number, and the switch passes these on with just the parts of the area
 * scope and page tool areas that the command needs. Saving and linking first look something up in
 * the document, the image's file or its rectangle, and do nothing further when it is not found. No
 * state is kept here between calls.
 */
#include "ui/page_tools/image_menu_actions.hpp"

#include <string>
#include <utility>

#include "ui/dialogs/dialogs.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/image_file_copy.hpp"
#include "ui/files/image_pickers.hpp"
#include "ui/files/result_files.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/ocr_ui/ocr_options.hpp"
#include "ui/page_tools/page_tool_requests.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

void save_image_as_dialog(const AreaScope& scope, std::uint64_t page, std::uint64_t image) {
    // Without a file the picker never opens. The lookup is given the notice, so this function adds
    // no message of its own.
    auto file = image_file_to_save(scope.documents, scope.notice, page, image);
    if (!file) return;
    // The picker takes a list of files, so the single image goes in as a list of one, its name and
    // bytes moved rather than copied.
    save_files_to_folder(scope.transfers, scope.notice, scope.shell,
                         {ResultFile{std::move(file->name), std::move(file->bytes)}},
                         std::string(tr("Save image")));
}

void create_link_on_image(const AreaScope& scope, std::uint64_t page, std::uint64_t image) {
    // The dialog is opened over the rectangle the image covers on its page; an image with no
    // rectangle there opens nothing.
    if (const std::optional<cos::Rect> r = image_page_rect(scope.documents, page, image))
        open_link_dialog(scope.documents, scope.dialogs.property_dialogs.link_props, scope.requests,
                         scope.notice, page, *r, false, 0);
}

void carry_out_image_menu_action(const AreaScope& scope, const PageToolAreas& areas,
                                 const ImageMenuAction& action) {
    // There is no default case, so a kind not listed here falls through and does nothing.
    switch (action.kind) {
        case ImageMenuActionKind::Replace:
            return pick_replacement_image_on_page(scope.transfers, scope.notice, scope.shell,
                                                  scope.documents, {action.page, action.image});
        case ImageMenuActionKind::SaveAs:
            return save_image_as_dialog(scope, action.page, action.image);
        case ImageMenuActionKind::Copy:
            // Called as a plain statement, so anything copy_image returns is dropped; the other
            // cases can return their call directly because it yields void.
            copy_image(scope.documents, scope.notice, areas.snapshots, action.page, action.image);
            return;
        case ImageMenuActionKind::CopyOriginal:
            return copy_image_file_to_clipboard(scope.documents, scope.notice, areas.snapshots,
                                                action.page, action.image);
        case ImageMenuActionKind::Cut:
            return cut_image(scope.edit_scope(), areas.snapshots, action.page, action.image);
        case ImageMenuActionKind::Redact:
            return mark_image_for_redaction(scope.edit_scope(), areas.redaction, action.page,
                                            action.image);
        case ImageMenuActionKind::CreateLink:
            return create_link_on_image(scope, action.page, action.image);
        case ImageMenuActionKind::RecognizeText:
            // Only the page is passed on: recognition covers the whole page, not just the chosen
            // image.
            return recognize_text_on_page(areas.recognition, scope.requests, action.page);
    }
}

}  // namespace ts::ui
