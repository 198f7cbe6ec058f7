/*
 * Paints drop shadows from small baked textures. paint_shadow rounds and clamps the radius and
 * blur, asks the context's ShadowTextures for the texture of that pair, and draws it as up to nine
 * quads tinted by the shadow's colour. On a miss the cache has shadow_alpha compute the coverage
 * on the CPU and hands it to the uploader. Offset, spread and colour only affect the quads, so
 * shadows that differ in nothing else share one texture. The uploader must outlive the cache,
 * which releases its textures through it.
 */
#include "ui/toolkit/shadow.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "ui/toolkit/memory.hpp"

namespace ts::ui {

namespace {

// Blur larger than this is drawn as this (the texture stays small).
constexpr int kMaxBlur = 64;
constexpr int kMaxRadius = 64;

// Weights for offsets -blur to +blur, stored from index 0 and scaled to sum to 1 so that blurring
// does not change the overall strength. A blur of 16 gives sigma 8 and 33 weights; the floor of
// 0.5 keeps sigma above zero.
std::vector<float> gaussian_kernel(int blur) {
    const float sigma = std::max(0.5f, blur / 2.0f);
    std::vector<float> kernel(2 * blur + 1);
    float sum = 0.0f;
    for (int i = -blur; i <= blur; ++i) {
        kernel[i + blur] = std::exp(-(i * i) / (2 * sigma * sigma));
        sum += kernel[i + blur];
    }
    for (float& k : kernel) k /= sum;
    return kernel;
}

// One texture per (radius, blur), released with the context's memory.
class ShadowTextures {
  public:
    explicit ShadowTextures(TextureUploader& uploader) : uploader_(&uploader) {}
    ~ShadowTextures() {
        for (const auto& [key, texture] : textures_) uploader_->release(texture.id);
    }
    // A copy would release the same texture ids a second time in its destructor.
    ShadowTextures(const ShadowTextures&) = delete;
    ShadowTextures& operator=(const ShadowTextures&) = delete;

    struct Texture {
        ImTextureID id = nullptr;
        int side = 0;
    };

    // Expects values already clamped by the caller, so that an oversized radius finds the entry of
    // the largest one. The reference stays good while the cache lives, since a std::map does not
    // move its entries.
    const Texture& get(int radius, int blur) {
        auto it = textures_.find({radius, blur});
        if (it != textures_.end()) return it->second;
        int side = 0;
        const std::vector<std::uint8_t> alpha = shadow_alpha(radius, blur, side);
        std::vector<std::uint8_t> rgba(alpha.size() * 4, 255);
        // The texels are white and only alpha varies, so the vertex colour alone decides the
        // shadow's colour.
        for (std::size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
        const Texture texture{uploader_->upload_rgba(rgba.data(), side, side), side};
        return textures_.emplace(std::make_pair(radius, blur), texture).first->second;
    }

    TextureUploader* uploader() const { return uploader_; }

  private:
    TextureUploader* uploader_;
    std::map<std::pair<int, int>, Texture> textures_;
};

ImGuiID shadow_textures_id() {
    static const ImGuiID id = memory_id("tessolan-shadow-textures");
    return id;
}

ShadowTextures& shadow_textures(ImGuiContext* context, TextureUploader& uploader) {
    using Shared = std::shared_ptr<ShadowTextures>;
    Shared* cache = memory_get<Shared>(context, shadow_textures_id());
    // A texture id means something only to the uploader that made it, so another uploader starts a
    // new cache.
    if (cache == nullptr || (*cache)->uploader() != &uploader) {
        cache = &memory_insert(context, shadow_textures_id(),
                               std::make_shared<ShadowTextures>(uploader), MemoryLife::Context);
    }
    return **cache;
}

}  // namespace

void release_shadow_textures(ImGuiContext* context) { memory_erase(context, shadow_textures_id()); }

std::vector<std::uint8_t> shadow_alpha(int radius, int blur, int& side) {
    radius = std::clamp(radius, 0, kMaxRadius);
    blur = std::clamp(blur, 0, kMaxBlur);
    const int extent = radius + blur;
    side = 2 * extent + 1;
    // Worked out on a canvas with `pad` more texels on each side of the
    // middle, so that the middle row and column see no far edge through the
    // blur: they stand for the long sides of any rectangle.
    const int pad = blur;
    // For radius 6 and blur 16: extent 22, side 45, canvas 77. The rectangle covers canvas texels
    // 16 to 60, and the kernel at the middle texel 38 reaches only 22 to 54, so it meets no edge.
    const int canvas = side + 2 * pad;
    std::vector<float> mask(static_cast<std::size_t>(canvas) * canvas);
    const float inner_min = static_cast<float>(blur + radius);
    const float inner_max = static_cast<float>(canvas - blur - radius);
    for (int y = 0; y < canvas; ++y) {
        for (int x = 0; x < canvas; ++x) {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            // Distance to the inner box of corner centres, zero within it; taking the radius off
            // afterwards rounds the corners. With radius 6 and blur 16 that box runs from 22 to
            // 55.
            const float dx = std::max({inner_min - px, 0.0f, px - inner_max});
            const float dy = std::max({inner_min - py, 0.0f, py - inner_max});
            const float distance = std::sqrt(dx * dx + dy * dy) - radius;
            // A little antialiasing at the rectangle's edge.
            mask[y * canvas + x] = std::clamp(0.5f - distance, 0.0f, 1.0f);
        }
    }
    if (blur > 0) {
        const std::vector<float> kernel = gaussian_kernel(blur);
        std::vector<float> pass(mask.size());
        // A Gaussian splits into a horizontal and a vertical pass: with blur 16, 66 samples per
        // texel instead of 1,089. Each pass reads `mask` and writes `pass`, so the swap must
        // follow the whole pass.
        for (int horizontal = 1; horizontal >= 0; --horizontal) {
            for (int y = 0; y < canvas; ++y) {
                for (int x = 0; x < canvas; ++x) {
                    float sum = 0.0f;
                    for (int k = -blur; k <= blur; ++k) {
                        const int sx = horizontal ? x + k : x;
                        const int sy = horizontal ? y : y + k;
                        if (sx < 0 || sy < 0 || sx >= canvas || sy >= canvas) continue;
                        sum += mask[sy * canvas + sx] * kernel[k + blur];
                    }
                    pass[y * canvas + x] = sum;
                }
            }
            mask.swap(pass);
        }
    }
    // Cuts the padding out again around the middle. With extent 22 and pad 16, index 21 stays 21,
    // 22 becomes 38 and 23 becomes 55.
    const auto from_canvas = [&](int i) {
        return i < extent ? i : i == extent ? extent + pad : i + 2 * pad;
    };
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float value = mask[from_canvas(y) * canvas + from_canvas(x)];
            alpha[y * side + x] =
                static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
        }
    }
    return alpha;
}

void paint_shadow(ImGuiContext* context, TextureUploader& uploader, ImDrawList* list,
                  const ImRect& rect, float radius, const Shadow& shadow) {
    // Leaves before the cache is asked, so an invisible shadow uploads no texture.
    if ((shadow.color >> IM_COL32_A_SHIFT) == 0) return;
    const int r = std::clamp(static_cast<int>(std::lround(radius)), 0, kMaxRadius);
    const int blur = std::clamp(static_cast<int>(std::lround(shadow.blur)), 0, kMaxBlur);
    const ShadowTextures::Texture& texture = shadow_textures(context, uploader).get(r, blur);
    const float extent = static_cast<float>(r + blur);
    // The texture's rounded rectangle lies `blur` inside its edge.
    const float grow = shadow.spread + blur;
    const ImVec2 min(rect.Min.x + shadow.offset.x - grow, rect.Min.y + shadow.offset.y - grow);
    const ImVec2 max(rect.Max.x + shadow.offset.x + grow, rect.Max.y + shadow.offset.y + grow);
    // Nine slices: corners of `extent`, edges and centre stretched from the
    // middle texel row and column.
    const float corner_w = std::min(extent, (max.x - min.x) / 2);
    // A target smaller than two corners squeezes them to half its size, and the middle strip then
    // has no width. At 40 wide with extent 24 the corners are 20 each and two columns remain.
    const float corner_h = std::min(extent, (max.y - min.y) / 2);
    const float xs[4] = {min.x, min.x + corner_w, max.x - corner_w, max.x};
    const float ys[4] = {min.y, min.y + corner_h, max.y - corner_h, max.y};
    const float side = static_cast<float>(texture.side);
    // The middle texel alone feeds the stretched strips: with extent 24 and side 49 it lies
    // between 24/49 and 25/49.
    const float mid_low = extent / side;
    const float mid_high = (extent + 1.0f) / side;
    const float us[4] = {0.0f, mid_low, mid_high, 1.0f};
    int columns = 0, rows = 0;
    for (int i = 0; i < 3; ++i) {
        columns += xs[i + 1] > xs[i];
        rows += ys[i + 1] > ys[i];
    }
    // PrimReserve must be given exactly the quads written below, so this count and the skip in the
    // loop use the same comparisons. A negative spread that eats up the rectangle ends with no
    // slices.
    const int slices = columns * rows;
    if (slices == 0) return;
    // The texture is bound once for all slices; page views paint a shadow
    // under every page of every frame.
    list->PushTextureID(texture.id);
    list->PrimReserve(6 * slices, 4 * slices);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            list->PrimRectUV(ImVec2(xs[column], ys[row]), ImVec2(xs[column + 1], ys[row + 1]),
                             ImVec2(us[column], us[row]), ImVec2(us[column + 1], us[row + 1]),
                             shadow.color);
        }
    }
    list->PopTextureID();
}

}  // namespace ts::ui
