/*
 * Turns one frame of ImGui draw data into RGBA pixels on the CPU. The uploader hands out texture
 * ids and keeps a copy of the pixels behind each; the rasteriser looks a draw command's id up
 * there, or takes the font atlas of the current ImGui context. The picture can then be read pixel
 * by pixel or passed on to be saved. A texture must still be live in the uploader when the frame
 * is rasterised, since a released one is no longer found and its triangles get the plain vertex
 * colour.
 */
#pragma once
// Test support: a texture uploader that keeps the pixels, and a software
// rasteriser of ImGui's draw data, so headless frames can be looked at as
// images (and saved as PNG).
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
}

#include "ui/toolkit/shadow.hpp"

namespace ts::ui::testing {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha
    const std::uint8_t* at(int x, int y) const {
        // Rows are stored top to bottom without padding, four bytes a pixel: in an 800 wide image
        // (2, 1) starts at byte (800 + 2) * 4 = 3208. There is no bounds check, so x and y must
        // lie inside the image.
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

class KeepingUploader : public TextureUploader {
  public:
    ImTextureID upload_rgba(const std::uint8_t* pixels, int width, int height) override {
        // Ids count up from 1000 and are not reused, so a stale id finds nothing rather than a
        // newer texture.
        const auto id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(next_++));
        textures_[id] =
            Image{width, height, std::vector<std::uint8_t>(pixels, pixels + width * height * 4)};
        ++uploads;
        return id;
    }
    void release(ImTextureID texture) override {
        textures_.erase(texture);
        // Counts the calls, also for an id that is not held; live() tells what is really left.
        ++releases;
    }
    // The pointer goes into the map's own node, so it stays valid across further uploads until
    // that id is released.
    const Image* find(ImTextureID id) const {
        const auto it = textures_.find(id);
        return it == textures_.end() ? nullptr : &it->second;
    }
    std::size_t live() const { return textures_.size(); }
    int uploads = 0;
    int releases = 0;

  private:
    std::intptr_t next_ = 1000;
    std::map<ImTextureID, Image> textures_;
};

// Paints the draw data over a background colour (ImGui's straight-alpha
// blending, nearest texel sampling), at one pixel per point.
inline Image rasterize_draw_data(const ImDrawData& data, const KeepingUploader& uploader,
                                 ImU32 background) {
    Image out;
    out.width = static_cast<int>(data.DisplaySize.x);
    out.height = static_cast<int>(data.DisplaySize.y);
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        // ImU32 holds red in the lowest byte. The background's own alpha is ignored and the
        // picture starts opaque.
        out.rgba[i] = background & 0xFF;
        out.rgba[i + 1] = (background >> 8) & 0xFF;
        out.rgba[i + 2] = (background >> 16) & 0xFF;
        out.rgba[i + 3] = 255;
    }
    Image font;
    {
        unsigned char* pixels = nullptr;
        // The atlas keeps ownership of these pixels, hence the copy. The font texture does not
        // pass through the uploader here; it is recognised by the atlas's TexID.
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &font.width, &font.height);
        font.rgba.assign(pixels, pixels + font.width * font.height * 4);
    }
    const ImTextureID font_id = ImGui::GetIO().Fonts->TexID;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList* list = data.CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback != nullptr) continue;
            const Image* texture = cmd.TextureId == font_id ? &font : uploader.find(cmd.TextureId);
            // The clip rectangle is widened to whole pixels and cut to the image, which keeps the
            // writes below in range: a clip from 10.4 to 20.2 covers columns 10 to 20.
            const int cx0 = std::max(0, static_cast<int>(cmd.ClipRect.x));
            const int cy0 = std::max(0, static_cast<int>(cmd.ClipRect.y));
            const int cx1 = std::min(out.width, static_cast<int>(std::ceil(cmd.ClipRect.z)));
            const int cy1 = std::min(out.height, static_cast<int>(std::ceil(cmd.ClipRect.w)));
            for (unsigned e = 0; e + 2 < cmd.ElemCount; e += 3) {
                const ImDrawVert* v[3];
                for (int k = 0; k < 3; ++k) {
                    // Indices are relative to the command's VtxOffset, so both offsets are needed
                    // once a list holds more than one vertex range.
                    v[k] = &list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + e + k]];
                }
                // Twice the signed area. Its sign follows the winding, and dividing by it below
                // makes the weights of inside points positive for either winding.
                const float area = (v[1]->pos.x - v[0]->pos.x) * (v[2]->pos.y - v[0]->pos.y) -
                                   (v[2]->pos.x - v[0]->pos.x) * (v[1]->pos.y - v[0]->pos.y);
                // A triangle without area covers nothing and would make the weights divide by
                // about zero.
                if (std::fabs(area) < 1e-6f) continue;
                const int x0 = std::max(cx0, static_cast<int>(std::floor(std::min(
                                                 {v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}))));
                const int x1 = std::min(
                    cx1,
                    static_cast<int>(std::ceil(std::max({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}))));
                const int y0 = std::max(cy0, static_cast<int>(std::floor(std::min(
                                                 {v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}))));
                const int y1 = std::min(
                    cy1,
                    static_cast<int>(std::ceil(std::max({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}))));
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        // Coverage is tested at the pixel's centre.
                        const float px = x + 0.5f;
                        const float py = y + 0.5f;
                        float w[3];
                        for (int k = 0; k < 3; ++k) {
                            const ImDrawVert* a = v[(k + 1) % 3];
                            const ImDrawVert* b = v[(k + 2) % 3];
                            // Weight of corner k, from the edge opposite it. For (0,0), (4,0),
                            // (0,4) the area is 16, and pixel (1, 0) with centre (1.5, 0.5) gets
                            // 8/16, 6/16 and 2/16, which add up to 1.
                            w[k] = ((b->pos.x - a->pos.x) * (py - a->pos.y) -
                                    (b->pos.y - a->pos.y) * (px - a->pos.x)) /
                                   area;
                        }
                        if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
                        float colour[4];
                        for (int c = 0; c < 4; ++c) {
                            colour[c] = 0;
                            for (int k = 0; k < 3; ++k) {
                                colour[c] += w[k] * ((v[k]->col >> (8 * c)) & 0xFF) / 255.0f;
                            }
                        }
                        if (texture != nullptr) {
                            const float u =
                                w[0] * v[0]->uv.x + w[1] * v[1]->uv.x + w[2] * v[2]->uv.x;
                            const float t =
                                w[0] * v[0]->uv.y + w[1] * v[1]->uv.y + w[2] * v[2]->uv.y;
                            // A coordinate of 1.0 would land one past the end: with 64 texels it
                            // gives 64, clamped to 63.
                            const int tx = std::clamp(static_cast<int>(u * texture->width), 0,
                                                      texture->width - 1);
                            const int ty = std::clamp(static_cast<int>(t * texture->height), 0,
                                                      texture->height - 1);
                            const std::uint8_t* texel = texture->at(tx, ty);
                            for (int c = 0; c < 4; ++c) colour[c] *= texel[c] / 255.0f;
                        }
                        std::uint8_t* dst =
                            &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
                        for (int c = 0; c < 3; ++c) {
                            // The destination alpha is left at 255. Black at alpha 0.5 over white
                            // gives 127.5, rounded to 128.
                            dst[c] = static_cast<std::uint8_t>(std::lround(
                                colour[c] * 255.0f * colour[3] + dst[c] * (1.0f - colour[3])));
                        }
                    }
                }
            }
        }
    }
    return out;
}

// Writes the image as an opaque PNG; false when MuPDF fails.
inline bool save_png(const Image& image, const std::string& path) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    if (ctx == nullptr) return false;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
    // Drops the alpha byte without blending, so i steps by four and j by three.
    for (std::size_t i = 0, j = 0; i < image.rgba.size(); i += 4, j += 3) {
        rgb[j] = image.rgba[i];
        rgb[j + 1] = image.rgba[i + 1];
        rgb[j + 2] = image.rgba[i + 2];
    }
    bool ok = true;
    fz_pixmap* pixmap = nullptr;
    fz_try(ctx) {
        // The pixmap borrows the rgb buffer instead of copying it, so the vector must outlive the
        // pixmap. No alpha channel, hence three bytes a pixel in the stride.
        pixmap = fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), image.width, image.height,
                                         nullptr, 0, image.width * 3, rgb.data());
        fz_save_pixmap_as_png(ctx, pixmap, path.c_str());
    }
    fz_always(ctx) { fz_drop_pixmap(ctx, pixmap); }
    // MuPDF's error ends here as a plain false, and the context is dropped on both paths.
    fz_catch(ctx) { ok = false; }
    fz_drop_context(ctx);
    return ok;
}

}  // namespace ts::ui::testing
