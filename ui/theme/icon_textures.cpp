/*
 * Keeps one cache of rasterised icon textures per ImGui context, next to the uploader that makes
 * them. icon_texture reads the uploader from the context's memory, makes a new cache if there is
 * none for that uploader, and lets the cache answer from its map or rasterise and upload. Textures
 * go back through the uploader that made them, so a cache has to be destroyed while its uploader
 * still lives.
 */
#include "ui/theme/icon_textures.hpp"

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "ui/theme/svg_raster.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/popup_shadows.hpp"

namespace ts::ui {

namespace {

ImGuiID uploader_id() {
    static const ImGuiID id = memory_id("tessolan-texture-uploader");
    return id;
}

// Owns its textures but only borrows the uploader. Copying is deleted because two copies would
// release the same textures twice.
class IconTextures {
  public:
    explicit IconTextures(TextureUploader& uploader) : uploader_(&uploader) {}
    ~IconTextures() { clear(); }
    IconTextures(const IconTextures&) = delete;
    IconTextures& operator=(const IconTextures&) = delete;

    ImTextureID get(const dock::IconSource& source, int width, int height) {
        // Heterogeneous lookup: a hit builds no key.
        const auto it =
            textures_.find(std::make_tuple(std::string_view(source.uri), width, height));
        if (it != textures_.end()) return it->second;
        // Nothing is evicted singly: with 2048 entries held, a request for a new key empties the
        // map and leaves it with one entry.
        if (textures_.size() >= kMaxIconTextures) clear();
        ImTextureID texture = nullptr;
        if (auto pixels = rasterize_svg(*source.bytes, width, height)) {
            texture = uploader_->upload_rgba(pixels->data(), width, height);
        }
        textures_.emplace(Key{source.uri, width, height}, texture);
        return texture;
    }

    TextureUploader* uploader() const { return uploader_; }
    std::size_t size() const { return textures_.size(); }

  private:
    using Key = std::tuple<std::string, int, int>;

    void clear() {
        for (const auto& [key, texture] : textures_) {
            // A null entry stands for an icon that gave no texture; it counts towards the bound
            // but has nothing to release.
            if (texture != nullptr) uploader_->release(texture);
        }
        textures_.clear();
    }

    TextureUploader* uploader_;
    std::map<Key, ImTextureID, std::less<>> textures_;
};

using SharedTextures = std::shared_ptr<IconTextures>;

ImGuiID textures_id() {
    static const ImGuiID id = memory_id("tessolan-icon-textures");
    return id;
}

}  // namespace

void set_texture_uploader(ImGuiContext* context, TextureUploader* uploader) {
    memory_insert(context, uploader_id(), uploader, MemoryLife::Context);
    set_popup_shadow_uploader(context, uploader);
}

TextureUploader* texture_uploader(ImGuiContext* context) {
    TextureUploader** found = memory_get<TextureUploader*>(context, uploader_id());
    return found != nullptr ? *found : nullptr;
}

void release_texture_uploader(ImGuiContext* context) {
    // The cache's destructor calls the uploader, so the cache is erased before the uploader is
    // forgotten.
    memory_erase(context, textures_id());
    set_popup_shadow_uploader(context, nullptr);
    release_shadow_textures(context);
    memory_erase(context, uploader_id());
}

ImTextureID icon_texture(ImGuiContext* context, const dock::IconSource& source, int width,
                         int height) {
    TextureUploader* uploader = texture_uploader(context);
    if (uploader == nullptr) return nullptr;
    SharedTextures* cache = memory_get<SharedTextures>(context, textures_id());
    // A cache keeps the uploader it was built with; a different pointer means its textures belong
    // to another uploader.
    if (cache == nullptr || (*cache)->uploader() != uploader) {
        cache = &memory_insert(context, textures_id(), std::make_shared<IconTextures>(*uploader),
                               MemoryLife::Context);
    }
    return (*cache)->get(source, width, height);
}

std::size_t icon_texture_count(ImGuiContext* context) {
    SharedTextures* cache = memory_get<SharedTextures>(context, textures_id());
    return cache != nullptr ? (*cache)->size() : 0;
}

}  // namespace ts::ui
