#include "ui/shell/native_options.hpp"

#include <stb_image.h>

#include <cstdlib>

#include "base/log.hpp"
#include "ui/shell/kv_store.hpp"

namespace ts::ui {

namespace embedded {
extern const std::uint8_t app_icon_data[];
extern const std::size_t app_icon_size;
}  // namespace embedded

std::expected<Icon, std::string> decode_png(const std::uint8_t* bytes, std::size_t size) {
    if (size > static_cast<std::size_t>(INT32_MAX))
        return std::unexpected(std::string("too large"));
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels) return std::unexpected(std::string(stbi_failure_reason()));
    Icon icon{width, height, {}};
    icon.rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return icon;
}

std::expected<Icon, std::string> decode_app_icon() {
    return decode_png(embedded::app_icon_data, embedded::app_icon_size);
}

NativeOptions native_options(bool use_gpu_renderer,
                             const std::optional<std::filesystem::path>& profile_folder) {
    NativeOptions options;
    options.renderer = use_gpu_renderer ? Renderer::Gpu : Renderer::OpenGl;
    if (const char* power = std::getenv("TESSOLAN_GPU_POWER_PREFERENCE");
        use_gpu_renderer && power != nullptr) {
        options.gpu_power_preference = power;
    }
    if (profile_folder) options.persistence_file = *profile_folder / kKvStoreFileName;
    if (auto icon = decode_app_icon()) {
        options.icon = std::move(*icon);
    } else {
        base::logf(base::LogLevel::warn, "tessolan", "app icon: {}", icon.error());
    }
    return options;
}

}  // namespace ts::ui
