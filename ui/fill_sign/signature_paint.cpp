/*
 * Turns a saved signature graphic into pixels on screen and into the graphic of a digital
 * signature. Painting sends drawn strokes straight to the draw list as lines, while typed names
 * and pictures go through a texture kept in the caller's cache. A cache hit needs an equal
 * graphic, and for typed text the same size too; otherwise the old texture is released before a
 * new one is uploaded. The caches have no destructor that frees textures, so their owner must call
 * the release functions while the shell context exists.
 */
#include "ui/fill_sign/signature_paint.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fonts/text_outline.hpp"

namespace ts::ui {

namespace {

constexpr ImU32 kInkColour = IM_COL32(0, 0, 0, 255);

// The id must go back to the context before the slot is cleared, as it is stored nowhere else
// here. An empty slot is left alone, so releasing twice does no harm.
void release_texture_slot(std::optional<SignatureTexture>& texture, ShellContext& context) {
    if (texture) context.release_texture(texture->id);
    texture.reset();
}

std::optional<SignatureTexture> upload_signature_rgba(ShellContext& context,
                                                      const std::uint8_t* rgba, int width,
                                                      int height) {
    const auto id = context.upload_texture(rgba, width, height);
    if (!id) return std::nullopt;
    return SignatureTexture{*id, width, height};
}

// A first pass finds the bounding box, a second maps the points around its centre with one factor
// for both axes. Stroke y grows upwards and screen y downwards, hence by - y.
void paint_drawn_strokes(ImDrawList* list, const ImRect& target, const Strokes& strokes) {
    float min_x = std::numeric_limits<float>::max(), min_y = min_x;
    float max_x = std::numeric_limits<float>::lowest(), max_y = max_x;
    bool any = false;
    for (const auto& stroke : strokes) {
        for (const auto& [x, y] : stroke) {
            // A single infinite coordinate would stretch the box without limit and collapse the
            // rest of the signature.
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            any = true;
            min_x = std::min(min_x, x), max_x = std::max(max_x, x);
            min_y = std::min(min_y, y), max_y = std::max(max_y, y);
        }
    }
    if (!any) return;
    const float s = std::min(target.GetWidth() / std::max(max_x - min_x, 0.01f),
                             target.GetHeight() / std::max(max_y - min_y, 0.01f));
    const ImVec2 centre = target.GetCenter();
    const float bx = (min_x + max_x) / 2, by = (min_y + max_y) / 2;
    std::vector<ImVec2> line;
    for (const auto& stroke : strokes) {
        line.clear();
        for (const auto& [x, y] : stroke) {
            // A dropped point leaves no gap: its neighbours in the stroke are joined directly.
            if (std::isfinite(x) && std::isfinite(y))
                line.emplace_back(centre.x + (x - bx) * s, centre.y + (by - y) * s);
        }
        // A polyline needs two points, so a dot becomes a line half a pixel long.
        if (line.size() == 1) line.push_back(ImVec2(line[0].x + 0.5f, line[0].y));
        if (line.size() > 1)
            list->AddPolyline(line.data(), static_cast<int>(line.size()), kInkColour, 0, 1.5f);
    }
}

}  // namespace

ImTextureID imgui_texture(TextureId id) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id));
}

// Key and texture are cleared together, so the cache never names a graphic whose texture is gone.
void release_signature_texture(SignatureTextureCache& cache, ShellContext& context) {
    release_texture_slot(cache.texture, context);
    cache.graphic.reset();
}

void release_photo_texture(PhotoTextureCache& cache, ShellContext& context) {
    release_texture_slot(cache.texture, context);
    cache.version = 0;
}

// A scanline fill: outlines are scaled into the raster, each pixel row is cut against every edge,
// and the columns between pairs of crossings are filled. The buffer has its full size even when
// nothing is drawn, and is empty when a dimension is zero or negative.
std::vector<std::uint8_t> rasterize_typed_signature(std::string_view text, int width, int height) {
    // A negative int cast to size_t would become a huge size, so it is raised to 0 first.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(std::max(width, 0)) *
                                   static_cast<std::size_t>(std::max(height, 0)) * 4);
    if (width <= 0 || height <= 0) return rgba;
    const fonts::TextOutline outline = fonts::text_outline_paths(text);
    double min_x = std::numeric_limits<double>::max(), min_y = min_x;
    double max_x = std::numeric_limits<double>::lowest(), max_y = max_x;
    for (const auto& contour : outline.contours) {
        for (const auto& p : contour) {
            min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
            min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
        }
    }
    // With no outline points the limits keep their starting values, which are the wrong way round.
    if (min_x > max_x) return rgba;
    const double tw = max_x - min_x, th = max_y - min_y;
    // The text may take 90% of the height or 95% of the width, whichever is reached first. For an
    // outline 2 wide and 0.5 high in 920 x 300 the factors are 540 and 437, so it is drawn 874 x
    // 218.5 with dx = 23.
    const double m = std::min(0.9 * height / std::max(th, 0.1), 0.95 * width / std::max(tw, 0.01));
    const double dx = (width - m * tw) / 2, mid = (min_y + max_y) / 2 * m + height / 2.0;
    std::vector<std::vector<std::pair<double, double>>> contours;
    for (const auto& contour : outline.contours) {
        auto& mapped = contours.emplace_back();
        for (const auto& p : contour) mapped.emplace_back((p.x - min_x) * m + dx, mid - p.y * m);
    }
    std::vector<double> crossings;
    for (int row = 0; row < height; ++row) {
        // Rows are sampled at their pixel centres.
        const double y = row + 0.5;
        crossings.clear();
        for (const auto& contour : contours) {
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const auto [x0, y0] = contour[i];
                // The modulo joins the last point to the first, closing the contour.
                const auto [x1, y1] = contour[(i + 1) % contour.size()];
                // An edge counts when exactly one end lies at or above the sample line. A vertex
                // on the line is thus not counted twice where the outline passes through it, and
                // horizontal edges are skipped, which keeps y1 - y0 from being zero below.
                if ((y0 <= y) == (y1 <= y)) continue;
                crossings.push_back(x0 + (y - y0) * (x1 - x0) / (y1 - y0));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings alternate between entering and leaving the ink. A row through an "o"
        // might cross at 10, 14, 20 and 24, which fills 10 to 13 and 20 to 23 and leaves the hole
        // open.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const auto from =
                static_cast<long>(std::clamp(std::round(crossings[i]), 0.0, double(width)));
            const auto to =
                static_cast<long>(std::clamp(std::round(crossings[i + 1]), 0.0, double(width)));
            // The end column is excluded, so a clamped end equal to width stays inside the row.
            // Writing alpha alone is enough, as the colour bytes are already zero for black.
            for (long x = from; x < to; ++x)
                rgba[(static_cast<std::size_t>(row) * width + x) * 4 + 3] = 255;
        }
    }
    return rgba;
}

std::optional<SignatureTexture> signature_texture(ShellContext& context,
                                                  const engine::SignatureImage& picture,
                                                  SignatureTextureCache& cache) {
    const SignGraphic wanted = ImageGraphic{picture};
    if (cache.texture && cache.graphic && *cache.graphic == wanted) return cache.texture;
    release_signature_texture(cache, context);
    // The size is widened before multiplying, and a buffer shorter than its stated dimensions is
    // refused so the upload can't read past its end. The old texture is already released, so a
    // refused picture leaves the cache empty.
    if (picture.width == 0 || picture.height == 0 ||
        picture.rgba->size() < std::size_t{picture.width} * picture.height * 4)
        return std::nullopt;
    cache.texture =
        upload_signature_rgba(context, picture.rgba->data(), static_cast<int>(picture.width),
                              static_cast<int>(picture.height));
    // A failed upload stores no key, so the next call tries again.
    if (cache.texture) cache.graphic = wanted;
    return cache.texture;
}

std::optional<SignatureTexture> typed_signature_texture(ShellContext& context,
                                                        std::string_view text, int width,
                                                        int height, SignatureTextureCache& cache) {
    const SignGraphic wanted = TypedGraphic{std::string(text)};
    // The size belongs to the match because the same text can be wanted as a small card and as a
    // large preview.
    if (cache.texture && cache.graphic && *cache.graphic == wanted &&
        cache.texture->width == width && cache.texture->height == height)
        return cache.texture;
    release_signature_texture(cache, context);
    const std::vector<std::uint8_t> rgba = rasterize_typed_signature(text, width, height);
    cache.texture = upload_signature_rgba(context, rgba.data(), width, height);
    if (cache.texture) cache.graphic = wanted;
    return cache.texture;
}

void paint_fitted_texture(ImDrawList* list, const ImRect& box, const SignatureTexture& texture) {
    if (texture.width <= 0 || texture.height <= 0) return;
    // The smaller factor keeps the proportions, and it may enlarge as well as shrink. A 480 x 104
    // card in a 240 x 52 box gets 0.5 and fills it exactly.
    const float s = std::min(box.GetWidth() / texture.width, box.GetHeight() / texture.height);
    const ImVec2 half(texture.width * s / 2, texture.height * s / 2);
    const ImVec2 centre = box.GetCenter();
    list->AddImage(imgui_texture(texture.id), ImVec2(centre.x - half.x, centre.y - half.y),
                   ImVec2(centre.x + half.x, centre.y + half.y));
}

// Drawn strokes don't touch the cache, so a texture from an earlier graphic stays there until
// another typed name or picture needs the slot, or the owner releases it.
void paint_signature_graphic(ImDrawList* list, const ImRect& target, const SignGraphic& graphic,
                             SignatureTextureCache& cache, ShellContext& context) {
    list->PushClipRect(target.Min, target.Max, true);
    if (const auto* drawn = std::get_if<DrawnGraphic>(&graphic)) {
        paint_drawn_strokes(list, target, drawn->strokes);
    } else if (const auto* typed = std::get_if<TypedGraphic>(&graphic)) {
        // The raster size is fixed whatever the target, so resizing the target reuses the texture.
        if (const auto texture = typed_signature_texture(context, typed->text, kTypedCardWidth,
                                                         kTypedCardHeight, cache))
            paint_fitted_texture(list, target, *texture);
    } else if (const auto texture =
                   signature_texture(context, std::get<ImageGraphic>(graphic).picture, cache)) {
        paint_fitted_texture(list, target, *texture);
    }
    // Stands after all branches, so the clip stack is balanced even when no texture could be made.
    list->PopClipRect();
}

// Coordinates are passed on in their own units without fitting; strokes are only widened from
// float to double.
sign::SignatureGraphic signature_graphic_for_digital_signature(const SignGraphic& graphic) {
    if (const auto* drawn = std::get_if<DrawnGraphic>(&graphic)) {
        sign::graphic::Strokes strokes;
        for (const auto& stroke : drawn->strokes) {
            auto& points = strokes.strokes.emplace_back();
            for (const auto& [x, y] : stroke) points.push_back({double(x), double(y)});
        }
        return strokes;
    }
    if (const auto* typed = std::get_if<TypedGraphic>(&graphic)) {
        const fonts::TextOutline outline = fonts::text_outline_paths(typed->text);
        // A contour needs at least three points to enclose an area. If none has that many, the
        // result is NoGraphic instead of an empty set of outlines.
        const bool drawable = std::any_of(outline.contours.begin(), outline.contours.end(),
                                          [](const auto& contour) { return contour.size() > 2; });
        if (!drawable) return sign::graphic::NoGraphic{};
        sign::graphic::Outlines outlines;
        for (const auto& contour : outline.contours) {
            auto& points = outlines.outlines.emplace_back();
            for (const auto& p : contour) points.push_back({p.x, p.y});
        }
        return outlines;
    }
    const engine::SignatureImage& picture = std::get<ImageGraphic>(graphic).picture;
    // Hands over the shared pixel buffer, not a copy of the pixels.
    return sign::graphic::Image{picture.width, picture.height, picture.rgba};
}

}  // namespace ts::ui
