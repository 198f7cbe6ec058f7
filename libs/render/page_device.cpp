#include "render/page_device.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace ts::render::mupdf {

namespace {

struct PageDevice {
    fz_device super;
    fz_device* target;
    // The target's callbacks as they were: MuPDF disables a device whose
    // callback failed, and a failed image must not end the page.
    fz_device target_callbacks;
    const ReadingParams* reading;
    const WarningSink* sink;
    const std::atomic<bool>* abandon;
    fz_cookie* cookie;
    bool recolour;
    // Soft-mask definitions keep their own colours; pattern cells are page
    // content like any other.
    int mask_depth;
    // Open transparency groups, and which of the first 64 knock out.
    int group_depth;
    std::uint64_t knockout_groups;
};

PageDevice* self(fz_device* dev) { return reinterpret_cast<PageDevice*>(dev); }
const PageDevice* self(const fz_device* dev) { return reinterpret_cast<const PageDevice*>(dev); }

// The device to forward a call to; first passes on an abandonment.
fz_device* forward_to(fz_device* dev) {
    PageDevice* page = self(dev);
    if (page->abandon && page->abandon->load(std::memory_order_relaxed)) page->cookie->abort = 1;
    return page->target;
}

// The colour to paint with: unchanged, or recoloured into sRGB in `out`.
struct Paint {
    fz_colorspace* colorspace;
    const float* color;
};

Paint paint_colour(fz_context* ctx, PageDevice* dev, fz_colorspace* cs, const float* color,
                   fz_color_params params, bool is_text, float out[3]) {
    if (!dev->reading || !dev->recolour || dev->mask_depth > 0 || !cs) return {cs, color};
    float rgb[3] = {0, 0, 0};
    fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params);
    const Rgba before{colour_channel_byte(rgb[0]), colour_channel_byte(rgb[1]),
                      colour_channel_byte(rgb[2]), 255};
    const Rgba after = reading_recolour(*dev->reading, before, is_text);
    out[0] = after.r / 255.0f;
    out[1] = after.g / 255.0f;
    out[2] = after.b / 255.0f;
    return {fz_device_rgb(ctx), out};
}

// Glyphs of Type 3 fonts are drawn as paths, so they paint as line art.
bool is_outline_text(fz_context* ctx, const fz_text* text) {
    for (const fz_text_span* span = text->head; span; span = span->next) {
        if (fz_font_t3_procs(ctx, span->font)) return false;
    }
    return true;
}

void fill_path(fz_context* ctx, fz_device* d, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
    float out[3];
    const Paint p = paint_colour(ctx, self(d), cs, color, params, false, out);
    fz_fill_path(ctx, forward_to(d), path, even_odd, ctm, p.colorspace, p.color, alpha, params);
}

void stroke_path(fz_context* ctx, fz_device* d, const fz_path* path, const fz_stroke_state* stroke,
                 fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                 fz_color_params params) {
    float out[3];
    const Paint p = paint_colour(ctx, self(d), cs, color, params, false, out);
    fz_stroke_path(ctx, forward_to(d), path, stroke, ctm, p.colorspace, p.color, alpha, params);
}

void clip_path(fz_context* ctx, fz_device* d, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_rect scissor) {
    fz_clip_path(ctx, forward_to(d), path, even_odd, ctm, scissor);
}

void clip_stroke_path(fz_context* ctx, fz_device* d, const fz_path* path,
                      const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
    fz_clip_stroke_path(ctx, forward_to(d), path, stroke, ctm, scissor);
}

// MuPDF draws a text object in one call and looks at the cookie only
// between calls, and its interpreter hands over a whole text block at once:
// thousands of glyphs in one block (all at one spot, each too large for the
// glyph cache and so filled as a path) would run on for minutes after the
// job was abandoned. Such text is forwarded in pieces of bounded cost, and
// the rest is left once the job is abandoned. A glyph costs its square of
// device pixels, at least that of a 16-pixel one: a piece holds 512 glyphs
// of ordinary text, or one glyph the size of the page.
constexpr double kMinGlyphCost = 16.0 * 16.0;
constexpr double kPieceCost = 512 * kMinGlyphCost;

double glyph_cost(const fz_text_span* span, fz_matrix ctm) {
    const double size = fz_matrix_expansion(fz_concat(span->trm, ctm));
    return std::max(size * size, kMinGlyphCost);
}

bool costs_more_than_a_piece(const fz_text* text, fz_matrix ctm) {
    double cost = 0;
    for (const fz_text_span* span = text->head; span; span = span->next) {
        cost += span->len * glyph_cost(span, ctm);
        if (cost > kPieceCost) return true;
    }
    return false;
}

bool device_abandoned(const fz_device* d) {
    const PageDevice* page = self(d);
    return page->cookie->abort != 0 ||
           (page->abandon && page->abandon->load(std::memory_order_relaxed));
}

// In a knockout group every call knocks out what the calls before it
// painted, so there the text must stay one call.
bool in_knockout_group(const fz_device* d) {
    const PageDevice* page = self(d);
    return page->group_depth > 64 || page->knockout_groups != 0;
}

template <typename Draw>
void draw_in_pieces(fz_context* ctx, fz_device* d, const fz_text* text, fz_matrix ctm, Draw draw) {
    if (in_knockout_group(d) || !costs_more_than_a_piece(text, ctm)) {
        draw(forward_to(d), text);
        return;
    }
    fz_text* piece = nullptr;
    fz_var(piece);
    fz_try(ctx) {
        double held = 0;
        bool stop = false;
        for (const fz_text_span* span = text->head; span && !stop; span = span->next) {
            const double cost = glyph_cost(span, ctm);
            for (int i = 0; i < span->len && !stop; ++i) {
                if (piece && held + cost > kPieceCost) {
                    draw(forward_to(d), piece);
                    fz_drop_text(ctx, std::exchange(piece, nullptr));
                    held = 0;
                    stop = device_abandoned(d);
                    if (stop) break;
                }
                if (!piece) piece = fz_new_text(ctx);
                const fz_text_item& item = span->items[i];
                fz_matrix trm = span->trm;
                trm.e = item.x;
                trm.f = item.y;
                fz_show_glyph(ctx, piece, span->font, trm, item.gid, item.ucs, span->wmode,
                              span->bidi_level, static_cast<fz_bidi_direction>(span->markup_dir),
                              static_cast<fz_text_language>(span->language));
                held += cost;
            }
        }
        if (piece && !stop) draw(forward_to(d), piece);
    }
    fz_always(ctx) fz_drop_text(ctx, piece);
    fz_catch(ctx) fz_rethrow(ctx);
}

void fill_text(fz_context* ctx, fz_device* d, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
               const float* color, float alpha, fz_color_params params) {
    float out[3];
    const Paint p = paint_colour(ctx, self(d), cs, color, params, is_outline_text(ctx, text), out);
    draw_in_pieces(ctx, d, text, ctm, [&](fz_device* target, const fz_text* part) {
        fz_fill_text(ctx, target, part, ctm, p.colorspace, p.color, alpha, params);
    });
}

void stroke_text(fz_context* ctx, fz_device* d, const fz_text* text, const fz_stroke_state* stroke,
                 fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                 fz_color_params params) {
    float out[3];
    const Paint p = paint_colour(ctx, self(d), cs, color, params, is_outline_text(ctx, text), out);
    draw_in_pieces(ctx, d, text, ctm, [&](fz_device* target, const fz_text* part) {
        fz_stroke_text(ctx, target, part, stroke, ctm, p.colorspace, p.color, alpha, params);
    });
}

void clip_text(fz_context* ctx, fz_device* d, const fz_text* text, fz_matrix ctm, fz_rect scissor) {
    fz_clip_text(ctx, forward_to(d), text, ctm, scissor);
}

void clip_stroke_text(fz_context* ctx, fz_device* d, const fz_text* text,
                      const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
    fz_clip_stroke_text(ctx, forward_to(d), text, stroke, ctm, scissor);
}

void ignore_text(fz_context* ctx, fz_device* d, const fz_text* text, fz_matrix ctm) {
    fz_ignore_text(ctx, forward_to(d), text, ctm);
}

void fill_shade(fz_context* ctx, fz_device* d, fz_shade* shade, fz_matrix ctm, float alpha,
                fz_color_params params) {
    fz_fill_shade(ctx, forward_to(d), shade, ctm, alpha, params);
}

// The callbacks run from close_device up to d1_rect: a copy by layout, which
// holds for the fz_device of this MuPDF release only.
static_assert(FZ_VERSION_MAJOR == 1 && FZ_VERSION_MINOR == 21,
              "check fz_device's callback layout against this MuPDF release");
constexpr std::size_t kCallbacksBegin = offsetof(fz_device, close_device);
constexpr std::size_t kCallbacksEnd = offsetof(fz_device, d1_rect);

void copy_callbacks(fz_device* to, const fz_device* from) {
    std::memcpy(reinterpret_cast<char*>(to) + kCallbacksBegin,
                reinterpret_cast<const char*>(from) + kCallbacksBegin,
                kCallbacksEnd - kCallbacksBegin);
}

// Decoding happens here, inside the draw device; an image that fails is left
// out and reported instead of ending the page. Drawing an image pushes no
// state, so the target is whole again once its callbacks are back.
void fill_image(fz_context* ctx, fz_device* d, fz_image* image, fz_matrix ctm, float alpha,
                fz_color_params params) {
    fz_try(ctx) { fz_fill_image(ctx, forward_to(d), image, ctm, alpha, params); }
    fz_catch(ctx) {
        fz_rethrow_if(ctx, FZ_ERROR_ABORT);
        fz_rethrow_if(ctx, FZ_ERROR_TRYLATER);
        copy_callbacks(self(d)->target, &self(d)->target_callbacks);
        const WarningSink* sink = self(d)->sink;
        if (sink && sink->report) sink->report(sink->user, RendererWarning::ImageNotDecoded);
    }
}

void fill_image_mask(fz_context* ctx, fz_device* d, fz_image* image, fz_matrix ctm,
                     fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
    float out[3];
    const Paint p = paint_colour(ctx, self(d), cs, color, params, false, out);
    fz_fill_image_mask(ctx, forward_to(d), image, ctm, p.colorspace, p.color, alpha, params);
}

void clip_image_mask(fz_context* ctx, fz_device* d, fz_image* image, fz_matrix ctm,
                     fz_rect scissor) {
    fz_clip_image_mask(ctx, forward_to(d), image, ctm, scissor);
}

void pop_clip(fz_context* ctx, fz_device* d) { fz_pop_clip(ctx, forward_to(d)); }

void begin_mask(fz_context* ctx, fz_device* d, fz_rect area, int luminosity, fz_colorspace* cs,
                const float* backdrop, fz_color_params params) {
    ++self(d)->mask_depth;
    fz_begin_mask(ctx, forward_to(d), area, luminosity, cs, backdrop, params);
}

void end_mask(fz_context* ctx, fz_device* d) {
    --self(d)->mask_depth;
    fz_end_mask(ctx, forward_to(d));
}

void begin_group(fz_context* ctx, fz_device* d, fz_rect area, fz_colorspace* cs, int isolated,
                 int knockout, int blendmode, float alpha) {
    PageDevice* page = self(d);
    if (page->group_depth < 64 && knockout)
        page->knockout_groups |= std::uint64_t{1} << page->group_depth;
    ++page->group_depth;
    fz_begin_group(ctx, forward_to(d), area, cs, isolated, knockout, blendmode, alpha);
}

void end_group(fz_context* ctx, fz_device* d) {
    PageDevice* page = self(d);
    if (page->group_depth > 0) --page->group_depth;
    if (page->group_depth < 64) page->knockout_groups &= ~(std::uint64_t{1} << page->group_depth);
    fz_end_group(ctx, forward_to(d));
}

int begin_tile(fz_context* ctx, fz_device* d, fz_rect area, fz_rect view, float xstep, float ystep,
               fz_matrix ctm, int id) {
    return fz_begin_tile_id(ctx, forward_to(d), area, view, xstep, ystep, ctm, id);
}

void end_tile(fz_context* ctx, fz_device* d) { fz_end_tile(ctx, forward_to(d)); }

void render_flags(fz_context* ctx, fz_device* d, int set, int clear) {
    fz_render_flags(ctx, forward_to(d), set, clear);
}

void set_default_colorspaces(fz_context* ctx, fz_device* d, fz_default_colorspaces* spaces) {
    fz_set_default_colorspaces(ctx, forward_to(d), spaces);
}

void begin_layer(fz_context* ctx, fz_device* d, const char* name) {
    fz_begin_layer(ctx, forward_to(d), name);
}

void end_layer(fz_context* ctx, fz_device* d) { fz_end_layer(ctx, forward_to(d)); }

}  // namespace

fz_device* new_page_device(fz_context* ctx, fz_device* target, const ReadingParams* reading,
                           const WarningSink* sink, const std::atomic<bool>* abandon,
                           fz_cookie* cookie) {
    PageDevice* dev = fz_new_derived_device(ctx, PageDevice);
    dev->super.hints = target->hints;
    dev->super.flags = target->flags;
    dev->super.fill_path = fill_path;
    dev->super.stroke_path = stroke_path;
    dev->super.clip_path = clip_path;
    dev->super.clip_stroke_path = clip_stroke_path;
    dev->super.fill_text = fill_text;
    dev->super.stroke_text = stroke_text;
    dev->super.clip_text = clip_text;
    dev->super.clip_stroke_text = clip_stroke_text;
    dev->super.ignore_text = ignore_text;
    dev->super.fill_shade = fill_shade;
    dev->super.fill_image = fill_image;
    dev->super.fill_image_mask = fill_image_mask;
    dev->super.clip_image_mask = clip_image_mask;
    dev->super.pop_clip = pop_clip;
    dev->super.begin_mask = begin_mask;
    dev->super.end_mask = end_mask;
    dev->super.begin_group = begin_group;
    dev->super.end_group = end_group;
    dev->super.begin_tile = begin_tile;
    dev->super.end_tile = end_tile;
    dev->super.render_flags = render_flags;
    dev->super.set_default_colorspaces = set_default_colorspaces;
    dev->super.begin_layer = begin_layer;
    dev->super.end_layer = end_layer;
    dev->target = target;
    copy_callbacks(&dev->target_callbacks, target);
    dev->reading = reading;
    dev->sink = sink;
    dev->abandon = abandon;
    dev->cookie = cookie;
    dev->recolour = false;
    dev->mask_depth = 0;
    dev->group_depth = 0;
    dev->knockout_groups = 0;
    return &dev->super;
}

void page_device_set_recolour(fz_device* device, bool enabled) { self(device)->recolour = enabled; }

bool page_device_target_failed(const fz_device* device) {
    const PageDevice* page = self(device);
    return std::memcmp(reinterpret_cast<const char*>(page->target) + kCallbacksBegin,
                       reinterpret_cast<const char*>(&page->target_callbacks) + kCallbacksBegin,
                       kCallbacksEnd - kCallbacksBegin) != 0;
}

}  // namespace ts::render::mupdf
