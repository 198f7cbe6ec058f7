#include "ui/shell/shell_uploader.hpp"

#include <cstdint>

namespace ts::ui {

ImTextureID ShellUploader::upload_rgba(const std::uint8_t* pixels, int width, int height) {
    const auto id = context_.upload_texture(pixels, width, height);
    if (!id) return nullptr;
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(*id));
}

void ShellUploader::release(ImTextureID texture) {
    if (texture) context_.release_texture(reinterpret_cast<std::uintptr_t>(texture));
}

}  // namespace ts::ui
