/*
 * Follows the selected stamp from frame to frame and keeps the images for painting it during a
 * drag. drive_stamp_preview builds a key from the inputs and compares it with the stored one; a
 * new key drops the old images and may start a preparation on a worker. Later frames poll a
 * channel for the prepared stamp, then a render pool for the page background, without waiting on
 * either. StampDragPreview carries the state between these calls. The edit and page image handlers
 * have no texture store, so they change only key, aspect and hold, and the next
 * drive_stamp_preview releases what is no longer wanted.
 */
#include "ui/comments/stamp_drag_preview.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "base/thread_name.hpp"
#include "renderpool/poll_render_pool.hpp"
#include "ui/canvas/page_rendering.hpp"

namespace ts::ui {

StampBackgroundScale stamp_background_scale(double displayed_width, double displayed_height,
                                            float render_scale) {
    // std::max with a NaN width keeps the height.
    const double long_side = std::max(std::max(displayed_height, displayed_width), 1.0);
    // The long side is at least 1, so the cap is at most 2048. A 612 x 792 page gives 2048 / 792 =
    // 2.5858, hence key 2585 for any larger render scale.
    const double cap = kStampBackgroundLongSide / long_side;
    // NaN needs its own test: std::min with NaN as first argument would return NaN.
    const double scale = std::isnan(render_scale) ? cap : std::min(double(render_scale), cap);
    const double thousandths = std::trunc(scale * 1000.0);
    std::uint64_t key = 0;
    // Converting a double outside the range of uint64 is undefined, so 2^64 and above saturate;
    // negative or NaN values fail both tests and leave the key at 0.
    if (thousandths >= 18446744073709551616.0)
        key = std::numeric_limits<std::uint64_t>::max();
    else if (thousandths > 0)
        key = std::uint64_t(thousandths);
    return {float(scale), key};
}

float stamp_preview_aspect(std::uint32_t width, std::uint32_t height, std::int64_t page_rotate,
                           std::uint64_t stamp_rotation) {
    // The unsigned rotation is reduced below 360 before the cast, so it fits the signed type. Page
    // 0 with stamp 270 gives -270; its remainder by 180 is -90, brought to 90 below, so the sides
    // swap.
    const std::int64_t turn = page_rotate - std::int64_t(stamp_rotation % 360);
    const bool across = ((turn % 180) + 180) % 180 != 0;
    const float w = float(width), h = float(height);
    return across ? h / w : w / h;
}

// Textures and pool stay as they are here; on true the caller has to call drop_stamp_preview, as
// drive_stamp_preview does.
bool replace_stamp_key(StampDragPreview& preview, std::optional<StampPreviewKey> key) {
    if (preview.key == key) return false;
    preview.key = key;
    preview.aspect.reset();
    return true;
}

// Key, aspect, rotation and opacity survive. Clearing `requested` matters: a later pool would
// otherwise not be asked for a scale the old one was asked for.
void drop_stamp_preview(StampDragPreview& preview, TextureStore& textures) {
    if (preview.background) textures.release(*preview.background);
    if (preview.preview && preview.preview->stamp) textures.release(preview.preview->stamp);
    preview.background.reset();
    preview.preview.reset();
    preview.preparing.reset();
    preview.requested.reset();
    preview.received.reset();
    preview.hold = false;
}

void start_stamp_preview(StampDragPreview& preview, engine::PictureStampDrag drag,
                         std::int64_t page_rotate, TextureStore& textures) {
    drop_stamp_preview(preview, textures);
    const std::uint32_t width = drag.picture.width, height = drag.picture.height;
    // Dividing the byte count avoids overflow in width * height * 4, and the zero test before it
    // guards the division. A 4 x 2 picture needs 32 bytes: 32 / 4 / 4 = 2 rows.
    if (width == 0 || height == 0 || drag.picture.rgba->size() / 4 / width < height) return;
    preview.aspect = stamp_preview_aspect(width, height, page_rotate, drag.picture_rotation);
    render::RenderResult picture;
    picture.width = width;
    picture.height = height;
    const auto* pixels = reinterpret_cast<const render::Rgba*>(drag.picture.rgba->data());
    picture.pixels.assign(pixels, pixels + std::size_t{width} * height);
    const ImTextureID stamp = textures.upload(picture);
    preview.preview.emplace(StampPreviewImages{stamp, engine::preview_render_pool(drag)});
    preview.rotation = drag.picture_rotation;
    preview.opacity = drag.opacity;
}

bool advance_stamp_background(StampDragPreview& preview, std::uint64_t page,
                              StampBackgroundScale scale, TextureStore& textures) {
    if (!preview.preview) return false;
    renderpool::RenderPool& pool = preview.preview->pool;
    // An empty `requested` differs from every key, so the first call after a start asks too.
    if (preview.requested != scale.key) {
        render::RenderRequest request;
        request.page = page;
        request.tag = scale.key;
        request.scale = scale.scale;
        renderpool::queue_render_requests(pool, {request});
        preview.requested = scale.key;
    }
    while (std::optional<render::RenderResult> result = renderpool::poll_render_pool(pool)) {
        // Answers for an earlier zoom can still arrive; their tag no longer matches and they are
        // skipped.
        if (result->request.tag != scale.key || result->request.page != page) continue;
        if (result->error) {
            // This destroys the pool that `pool` refers to, so the function must return at once.
            // The key stays, so drive_stamp_preview does not prepare the same stamp again until
            // the key changes.
            drop_stamp_preview(preview, textures);
            return false;
        }
        if (result->page_text || result->width == 0 || result->height == 0) continue;
        // The old background is released only once its successor is at hand, so a zoom leaves no
        // gap.
        if (preview.background) textures.release(*preview.background);
        preview.background = textures.upload(*result);
        preview.received = scale.key;
    }
    return preview.received != scale.key;
}

namespace {

bool is_key_stamp(const StampPreviewKey& key, std::uint64_t page, std::uint64_t index) {
    return key.page == page && key.index == index;
}

// The comment a move or resize edit changes.
std::optional<std::pair<std::uint64_t, std::uint64_t>> moved_comment(
    const engine::DocumentEdit& edit) {
    if (const auto* move = edit.as<engine::edits::MoveComment>())
        return std::pair{move->page, move->index};
    if (const auto* resize = edit.as<engine::edits::ResizeComment>())
        return std::pair{resize->page, resize->index};
    return std::nullopt;
}

// Runs the work on a worker of its own; without a thread it runs here.
void start_stamp_preparation(StampDragPreview& preview, StampPreparation work) {
    auto [sender, receiver] = js::make_channel<std::optional<engine::PictureStampDrag>>();
    auto preparing = std::make_unique<PreparingStampPreview>(std::move(receiver));
    try {
        // `work` is copied, not moved, because the handler below still needs it if the thread
        // cannot start.
        preparing->thread = std::jthread([work, sender = std::move(sender)] {
            base::set_thread_name("tessolan-stamp-drag");
            sender.send(work());
        });
    } catch (const std::system_error&) {
        // The first sender was moved into the failed thread's closure, so the inline run needs a
        // fresh channel.
        auto [inline_sender, inline_receiver] =
            js::make_channel<std::optional<engine::PictureStampDrag>>();
        inline_sender.send(work());
        preparing = std::make_unique<PreparingStampPreview>(std::move(inline_receiver));
    }
    preview.preparing = std::move(preparing);
}

}  // namespace

bool stamp_dragged(const StampDragPreview& preview, const CommentDrag& drag,
                   const std::optional<engine::DocumentEdit>& pending, std::uint64_t page) {
    if (!preview.key || preview.key->page != page) return false;
    const StampPreviewKey& key = *preview.key;
    if (const auto* move = std::get_if<CommentMove>(&drag);
        move && is_key_stamp(key, move->page, move->index))
        return true;
    if (const auto* resize = std::get_if<CommentResize>(&drag);
        resize && is_key_stamp(key, resize->page, resize->index))
        return true;
    if (pending) {
        if (const auto target = moved_comment(*pending);
            target && is_key_stamp(key, target->first, target->second))
            return true;
    }
    return preview.hold;
}

void stamp_preview_after_edit(StampDragPreview& preview, const engine::DocumentEdit& edit,
                              std::uint64_t edit_counter) {
    if (!preview.key) return;
    const auto target = moved_comment(edit);
    // Without finished images there is nothing to hold, so even a move of this very stamp then
    // takes the key away and the preparation starts anew.
    if (preview.preview && target && is_key_stamp(*preview.key, target->first, target->second)) {
        // This must equal the counter in the next frame's inputs; otherwise replace_stamp_key sees
        // a new key and the held preview is dropped.
        preview.key->edit = edit_counter;
        preview.hold = true;
        return;
    }
    preview.key.reset();
    preview.aspect.reset();
    preview.hold = false;
}

std::optional<StampPreviewKey> stamp_preview_key(const StampPreviewInputs& in) {
    const bool tool =
        in.tool.kind == PageToolKind::Select || in.tool.kind == PageToolKind::FillSign;
    if (!tool || in.suspended || !in.selected) return std::nullopt;
    return StampPreviewKey{in.edit_counter, in.selected->first, in.selected->second};
}

bool drive_stamp_preview(StampDragPreview& preview, const StampPreviewInputs& in,
                         const StampSource& source, TextureStore& textures) {
    const bool changed = replace_stamp_key(preview, stamp_preview_key(in));
    // Without a key nothing is previewed; an edit may have taken the key away.
    if (changed || !preview.key) drop_stamp_preview(preview, textures);
    if (changed && preview.key && preview.key->page < in.pages.size()) {
        const StampPreviewKey key = *preview.key;
        const auto stamp = std::ranges::find_if(in.records, [&](const annot::CommentRecord& r) {
            return r.page == key.page && r.index == key.index && r.subtype == "Stamp";
        });
        if (stamp != in.records.end()) {
            if (StampPreparation work = source(key.page, key.index))
                start_stamp_preparation(preview, std::move(work));
        }
    }
    if (preview.preparing) {
        // The outer optional is the channel's answer, the inner one the work's: empty when the
        // stamp gave no picture. The deadline of now makes the receive a poll.
        std::optional<std::optional<engine::PictureStampDrag>> answer;
        if (preview.preparing->receiver.receive(std::chrono::steady_clock::now(), answer) ==
            js::ReceiveStatus::TimedOut)
            return true;
        preview.preparing.reset();
        if (answer && *answer && preview.key && preview.key->page < in.pages.size())
            start_stamp_preview(preview, std::move(**answer), in.pages[preview.key->page].rotation,
                                textures);
    }
    if (!preview.preview || !preview.key || preview.key->page >= in.pages.size()) return false;
    const PageInfo& page = in.pages[preview.key->page];
    return advance_stamp_background(
        preview, preview.key->page,
        stamp_background_scale(page.width, page.height, in.render_scale), textures);
}

void stamp_preview_page_image(StampDragPreview& preview, std::uint64_t page) {
    if (preview.key && preview.key->page == page) preview.hold = false;
}

}  // namespace ts::ui
