/*
 * Keeps a picture of the edited page without the open paragraph and paints it within a mask. A
 * drive call compares edit count, page and paragraph with the stored key; a change drops what was
 * held and hands a copy of the document to a worker. The worker's answer comes through a channel
 * and becomes a render pool, which then delivers the picture. The state lives in the tab's editing
 * record, and a result of true asks for another call later. The lookup for painting checks the key
 * again, so a picture from before an edit is withheld.
 */
#include "ui/editing/paragraph_backdrop.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "renderpool/poll_render_pool.hpp"
#include "renderpool/worker_thread.hpp"
#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/editing/editing_tab_record.hpp"

namespace ts::ui {

namespace {

// Past this the picture would cost more memory than it is worth under one
// paragraph.
constexpr float kMaxBackdropScale = 8.0f;

using BackdropAnswer = std::optional<engine::EditPreview>;

}  // namespace

std::unique_ptr<PreparingBackdrop> start_backdrop_preparation(
    std::function<std::optional<engine::EditPreview>()> work) {
    auto [sender, receiver] = js::make_channel<BackdropAnswer>();
    auto preparing = std::make_unique<PreparingBackdrop>(std::move(receiver));
    // Shared, so the sender is still here for the fallback when the thread holding the lambda
    // could not be started. The receiver gets its answer the same way in both cases.
    auto shared_sender = std::make_shared<decltype(sender)>(std::move(sender));
    auto started = renderpool::start_worker_thread(
        "tessolan-paragraph-backdrop",
        [work, shared_sender]() mutable { shared_sender->send(work()); });
    // Without a thread it runs here.
    if (!started) shared_sender->send(work());
    else preparing->worker = std::move(*started);
    return preparing;
}

namespace {

std::unique_ptr<PreparingBackdrop> start_preparation(cos::Document copy,
                                                     render::RenderOptions options,
                                                     std::uint64_t page, std::uint64_t region) {
    // The shared pointer keeps the lambda copyable, as std::function requires. The document is
    // moved out when the work runs, so the work is good for one run.
    auto held = std::make_shared<cos::Document>(std::move(copy));
    return start_backdrop_preparation([held, options, page, region]() -> BackdropAnswer {
        auto preview = engine::preview_without_paragraph(std::move(*held), options, page, region);
        if (!preview) return std::nullopt;
        return std::move(*preview);
    });
}

// Takes the worker's answer in when it has come; true while it has not.
bool take_prepared(ParagraphBackdrop& backdrop) {
    if (!backdrop.preparing) return false;
    std::optional<BackdropAnswer> answer;
    // A deadline of now makes this a poll that does not hold up the frame. Any status but TimedOut
    // ends the preparation, and without an answer no pool is made.
    if (backdrop.preparing->receiver.receive(std::chrono::steady_clock::now(), answer) ==
        js::ReceiveStatus::TimedOut)
        return true;
    backdrop.preparing.reset();
    // A paragraph that can't be taken out (text used as a clipping path)
    // keeps the page as it is under the editor.
    if (answer && *answer) backdrop.pool = engine::snapshot_render_pool(**answer);
    return false;
}

// Asks for the page at the scale and takes the picture in; true while it
// has not come.
bool take_picture(ParagraphBackdrop& backdrop, std::uint64_t page, float scale,
                  TextureStore& textures) {
    // Without a pool there is nothing to wait for. The key stays set, so a paragraph that can't be
    // taken out is not tried again every frame.
    if (!backdrop.pool) return false;
    const std::uint64_t key = backdrop_scale_key(scale);
    // Queued only when the key changes, so frames at a steady zoom do not pile up requests.
    if (backdrop.requested != key) {
        render::RenderRequest request;
        request.page = page;
        request.tag = key;
        // Taken from the key and not from `scale`, so the bounds apply: a scale of 100 has key
        // 8000 and is rendered at 8.
        request.scale = static_cast<float>(key) / 1000.0f;
        renderpool::queue_render_requests(*backdrop.pool, {request});
        backdrop.requested = key;
    }
    while (std::optional<render::RenderResult> result = renderpool::poll_render_pool(*backdrop.pool)) {
        // A result for an earlier zoom can still arrive after a newer request; its tag differs and
        // it is passed over.
        if (result->request.tag != key || result->request.page != page) continue;
        if (result->error || result->page_text || result->width == 0 || result->height == 0)
            continue;
        // The picture of the earlier scale stays in use until its successor is here, so a zoom
        // leaves no gap in which the old text shows.
        if (backdrop.picture) textures.release(*backdrop.picture);
        backdrop.picture = textures.upload(*result);
        backdrop.received = key;
    }
    return backdrop.received != key;
}

}  // namespace

void drop_paragraph_backdrop(ParagraphBackdrop& backdrop, TextureStore& textures) {
    if (backdrop.picture) textures.release(*backdrop.picture);
    // Letting go of a pool's workers and document takes a while of its own.
    if (backdrop.pool) renderpool::release_render_pool(std::move(*backdrop.pool));
    // Clears `received` too: a leftover value equal to the next scale key would report a picture
    // as in when none is.
    backdrop = ParagraphBackdrop{};
}

std::uint64_t backdrop_scale_key(float scale) {
    // NaN and infinity become 1 first, as std::clamp would pass NaN on to lround. Then 1.5 gives
    // 1500, 0 is raised to 0.05 and gives 50.
    const float kept = std::isfinite(scale) ? std::clamp(scale, 0.05f, kMaxBackdropScale) : 1.0f;
    return static_cast<std::uint64_t>(std::lround(kept * 1000.0f));
}

bool drive_paragraph_backdrop(DocumentTab& tab, const engine::Session& session, float scale,
                              TextureStore& textures) {
    EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    ParagraphBackdrop& backdrop = record.paragraph_backdrop;
    if (!record.text_edit || !session.document) {
        if (backdrop.key) drop_paragraph_backdrop(backdrop, textures);
        return false;
    }
    const ParagraphBackdropKey key{session.edit_count, record.text_edit->page,
                                   record.text_edit->paragraph};
    // An empty key differs from every real one, so the first call starts the work just as a change
    // does.
    if (backdrop.key != key) {
        drop_paragraph_backdrop(backdrop, textures);
        backdrop.key = key;
        // The worker gets a copy because the session's document can be edited while it works.
        backdrop.preparing = start_preparation(cos::copy_document(*session.document),
                                               session.render_options, key.page, key.region);
    }
    // Must come first: until the copy is ready there is no pool, and take_picture would answer
    // that nothing is awaited.
    if (take_prepared(backdrop)) return true;
    return take_picture(backdrop, key.page, scale, textures);
}

bool drive_tab_paragraph_backdrop(DocumentTab& tab, const engine::Session& session,
                                  TextureStore& textures) {
    float scale = 1.0f;
    if (tool_record<EditingTabRecord>(tab).text_edit)
        if (const PageGeometry* shown = painted_page_geometry(
                tab.frame.area, tool_record<EditingTabRecord>(tab).text_edit->page)) {
            // Areas are compared because a quarter turn swaps the sides but keeps their product. A
            // 200 × 100 page shown turned at 200 × 400 gives 80000 / 20000 = 4, so the scale is 2.
            const double shown_area = double(shown->rect.width()) * shown->rect.height();
            const double page_area = double(shown->size.width) * shown->size.height;
            if (page_area > 0) scale = static_cast<float>(std::sqrt(shown_area / page_area));
            // From screen points to pixels: with two pixels a point, 2 becomes 4. A page that was
            // not painted keeps the scale of 1.
            scale *= std::max(ImGui::GetIO().DisplayFramebufferScale.x, 1.0f);
        }
    return drive_paragraph_backdrop(tab, session, scale, textures);
}

std::optional<ImTextureID> paragraph_backdrop_picture(const DocumentTab& tab,
                                                      const engine::Session& session) {
    const EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    const ParagraphBackdrop& backdrop = record.paragraph_backdrop;
    if (!record.text_edit || !backdrop.key || !backdrop.picture) return std::nullopt;
    const ParagraphBackdropKey key{session.edit_count, record.text_edit->page,
                                   record.text_edit->paragraph};
    if (*backdrop.key != key) return std::nullopt;
    return backdrop.picture;
}

void paint_paragraph_backdrop(ImDrawList& draw, ImTextureID picture,
                              const PageGeometry& geometry, const ViewRect& mask) {
    const ImVec2 min{std::max(mask.min_x, geometry.rect.min_x),
                     std::max(mask.min_y, geometry.rect.min_y)};
    const ImVec2 max{std::min(mask.max_x, geometry.rect.max_x),
                     std::min(mask.max_y, geometry.rect.max_y)};
    // A mask wholly off the page puts min past max, and the negated form also returns when a
    // coordinate is NaN.
    if (!(min.x < max.x) || !(min.y < max.y)) return;
    // Not within the caller's window: the mask reaches past the field.
    draw.PushClipRect(min, max, false);
    // The whole texture is laid over the whole page and the clip cuts it to the mask, so the
    // picture lines up with the page without working out texture coordinates.
    paint_page_texture(draw, picture, geometry, 0, 0, 1, 1);
    draw.PopClipRect();
}

}  // namespace ts::ui
