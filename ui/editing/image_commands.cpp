/*
 * Carries out commands on one image of a page in the active tab. Pixels go to the clipboard and
 * encoded bytes go back to the caller for saving, both only after the document's copy permission
 * has been checked. Deleting, marking for redaction and adding go through apply_edit, and what
 * follows such an edit, a notice or a new selection, waits for its success. Page and image numbers
 * count from zero here and turn into one-based numbers only in the suggested file name.
 */
#include "ui/editing/image_commands.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "edit/added_items.hpp"
#include "engine/page_pictures.hpp"
#include "engine/session_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/copy_permission.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/redact_ui/redact_prefs.hpp"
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
    // Widened to std::size_t before multiplying. A 3 × 2 image gives a count of 6 and needs 24
    // bytes; a shorter buffer is refused here because the loop below reads four bytes for each
    // pixel.
    const std::size_t count = std::size_t{pixels->width} * pixels->height;
    if (pixels->pixels.size() < count * 4) {
        image_failed(notice, "Couldn't copy the image: {e}", "the image is empty");
        return false;
    }
    // The clipboard takes pixels as they are rendered, premultiplied.
    std::vector<render::Rgba> rgba(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = pixels->pixels.data() + 4 * i;
        // Adding 127 before the division rounds to the nearest value: 200 at alpha 128 gives 25727
        // / 255, so 100. Alpha 255 leaves the channel as it was and alpha 0 makes it 0.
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

void cut_image(const EditScope& scope, const Snapshots& snapshots, std::uint64_t page,
               std::uint64_t image) {
    // False covers a refused permission, an unreadable image and a failing clipboard alike.
    // Deleting after any of these would take the image off the page with no copy of it made.
    if (!copy_image(scope.documents, scope.notice, snapshots, page, image)) return;
    apply_edit(scope, engine::edits::ImageOperation{engine::edits::ImageDelete{}, page, image});
}

std::optional<ImageFileToSave> image_file_to_save(const Documents& documents, NoticeState& notice,
                                                  std::uint64_t page, std::uint64_t image) {
    const engine::Session* session = copyable_session(documents, notice);
    if (!session) return std::nullopt;
    auto file = engine::save_image_as(*session, page, image);
    if (!file) {
        image_failed(notice, "Couldn't save the image: {e}", file.error());
        return std::nullopt;
    }
    // A null pointer and an empty buffer count the same, and neither sets a notice here.
    if (!file->bytes || file->bytes->empty()) return std::nullopt;
    // Page 0 and image 1 with the extension "png" give "Image page 1 #2.png". The extension comes
    // without its dot.
    return ImageFileToSave{"Image page " + std::to_string(page + 1) + " #" +
                               std::to_string(image + 1) + "." + file->extension,
                           std::move(file->bytes)};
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

void mark_image_for_redaction(const EditScope& scope, const RedactPrefs& props, std::uint64_t page,
                              std::uint64_t image) {
    const std::optional<cos::Rect> r = image_page_rect(scope.documents, page, image);
    if (!r) return;
    // The corners may come in either order. Sorting them first keeps "top" and "bottom" true in
    // the quad below.
    const double x0 = std::min(r->x0, r->x1), x1 = std::max(r->x0, r->x1);
    const double y0 = std::min(r->y0, r->y1), y1 = std::max(r->y0, r->y1);
    // The PDF QuadPoints order: top left, top right, bottom left, bottom right.
    const annot::Quad quad{x0, y1, x1, y1, x0, y0, x1, y0};
    if (apply_edit(scope, redaction_overlay_text(props, page, {quad}, scope.author)))
        set_status_message(scope.notice, kImageMarked, {});
}

void add_picked_image(const EditScope& scope, const std::string& name, cos::SharedBytes bytes) {
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    const engine::Session* session = session_of(scope.documents, tab->document_id);
    const std::uint64_t page = tab->view.current_page;
    // Counted before the edit, since the old count is the index the new item will have: with two
    // items on the page, the selection asks for index 2.
    const std::uint64_t count =
        session && session->document ? edit::page_added_item_count(*session->document, page) : 0;
    if (!apply_edit(scope, engine::edits::AddImage{std::nullopt, name, std::move(bytes), page}))
        return;
    // Looked up again, so that nothing here depends on the earlier pointer outliving the edit.
    if (DocumentTab* applied = active_document_tab(scope.documents)) {
        tool_record<EditingTabRecord>(*applied).added_text.item_to_select = std::pair{page, count};
        scope.workspace.tools_pane = "edit";
    }
}

}  // namespace ts::ui
