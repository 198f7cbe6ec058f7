#include "ui/editing/image_commands.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "edit/added_items.hpp"
#include "engine/page_pictures.hpp"
#include "engine/session_queries.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/copy_permission.hpp"
#include "ui/editing/image_file_copy.hpp"
#include "ui/files/image_pickers.hpp"
#include "ui/files/result_files.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/standins/protect_tools.hpp"
#include "ui/standins/redaction.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/zoom_snap/snapshots.hpp"

namespace ts::ui {

namespace {

// The active tab's session once copying from it is allowed (the refusal
// shows its own notice).
const engine::Session* copyable_session(const Documents& documents, NoticeState& notice) {
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab || !check_copy_allowed(documents, notice, tab->document_id)) return nullptr;
    return session_of(documents, tab->document_id);
}

void image_failed(NoticeState& notice, std::string_view english, const std::string& text) {
    set_status_message(notice, english, {{"e", text}});
}

}  // namespace

bool copy_image(const Documents& documents, NoticeState& notice, const Snapshots& snapshots,
                std::uint64_t page, std::uint64_t image) {
    const engine::Session* session = copyable_session(documents, notice);
    if (!session) return false;
    const auto pixels = engine::image_for_clipboard(*session, page, image);
    if (!pixels) {
        image_failed(notice, "Couldn't copy the image: {e}", pixels.error());
        return false;
    }
    const std::size_t count = std::size_t{pixels->width} * pixels->height;
    if (pixels->pixels.size() < count * 4) {
        image_failed(notice, "Couldn't copy the image: {e}", "the image is empty");
        return false;
    }
    // The clipboard takes pixels as they are rendered, premultiplied.
    std::vector<render::Rgba> rgba(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = pixels->pixels.data() + 4 * i;
        const auto times_alpha = [a = unsigned{p[3]}](std::uint8_t c) {
            return static_cast<std::uint8_t>((c * a + 127) / 255);
        };
        rgba[i] = {times_alpha(p[0]), times_alpha(p[1]), times_alpha(p[2]), p[3]};
    }
    if (auto put = snapshots.image_clipboard->put_image(pixels->width, pixels->height, rgba);
        !put) {
        image_failed(notice, "Couldn't copy the image: {e}", put.error().message());
        return false;
    }
    set_status_message(
        notice, "The image has been copied ({w} \u00d7 {h} pixels)",
        {{"w", std::to_string(pixels->width)}, {"h", std::to_string(pixels->height)}});
    return true;
}

void cut_image(App& app, std::uint64_t page, std::uint64_t image) {
    if (!copy_image(app.documents, app.notice, app.snapshots, page, image)) return;
    apply_edit(app, engine::edits::ImageOperation{engine::edits::ImageDelete{}, page, image});
}

void save_image_as_dialog(App& app, std::uint64_t page, std::uint64_t image) {
    const engine::Session* session = copyable_session(app.documents, app.notice);
    if (!session) return;
    auto file = engine::save_image_as(*session, page, image);
    if (!file) return image_failed(app.notice, "Couldn't save the image: {e}", file.error());
    if (!file->bytes || file->bytes->empty()) return;
    const std::string name = "Image page " + std::to_string(page + 1) + " #" +
                             std::to_string(image + 1) + "." + file->extension;
    save_files_to_folder(app.transfers, app.notice, app.gui_context,
                         {ResultFile{name, std::move(file->bytes)}}, std::string(tr("Save image")));
}

std::optional<cos::Rect> image_page_rect(const Documents& documents, std::uint64_t page,
                                         std::uint64_t image) {
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab) return std::nullopt;
    const engine::Session* session = session_of(documents, tab->document_id);
    if (!session) return std::nullopt;
    const auto images = engine::page_images(*session, page);
    if (image >= images.size()) return std::nullopt;
    return images[image].visible_box.value_or(images[image].bounds);
}

void mark_image_for_redaction(App& app, std::uint64_t page, std::uint64_t image) {
    const std::optional<cos::Rect> r = image_page_rect(app.documents, page, image);
    if (!r) return;
    const double x0 = std::min(r->x0, r->x1), x1 = std::max(r->x0, r->x1);
    const double y0 = std::min(r->y0, r->y1), y1 = std::max(r->y0, r->y1);
    // The PDF QuadPoints order: top left, top right, bottom left, bottom right.
    const annot::Quad quad{x0, y1, x1, y1, x0, y0, x1, y0};
    if (apply_edit(app, redaction_marks_edit(page, {quad}, app.comment_tools.author)))
        set_status_message(app.notice, kImageMarked, {});
}

void create_link_on_image(App& app, std::uint64_t page, std::uint64_t image) {
    if (const std::optional<cos::Rect> r = image_page_rect(app.documents, page, image))
        open_link_dialog(app.documents, app.dialogs.property_dialogs.link_props, app.requests,
                         app.notice, page, *r, false, 0);
}

void add_picked_image(App& app, const std::string& name, cos::SharedBytes bytes) {
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    const engine::Session* session = session_of(app.documents, tab->document_id);
    const std::uint64_t page = tab->view.current_page;
    const std::uint64_t count =
        session && session->document ? edit::page_added_item_count(*session->document, page) : 0;
    if (!apply_edit(app, engine::edits::AddImage{std::nullopt, name, std::move(bytes), page}))
        return;
    if (DocumentTab* applied = active_document_tab(app.documents)) {
        applied->added_text.item_to_select = std::pair{page, count};
        app.workspace.tools_pane = "edit";
    }
}

void carry_out_image_menu_action(App& app, const ImageMenuAction& action) {
    switch (action.kind) {
        case ImageMenuActionKind::Replace:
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
            return cut_image(app, action.page, action.image);
        case ImageMenuActionKind::Redact:
            return mark_image_for_redaction(app, action.page, action.image);
        case ImageMenuActionKind::CreateLink:
            return create_link_on_image(app, action.page, action.image);
        case ImageMenuActionKind::RecognizeText:
            return open_recognize_text_dialog(app.requests, action.page + 1, action.page + 1);
    }
}

}  // namespace ts::ui
