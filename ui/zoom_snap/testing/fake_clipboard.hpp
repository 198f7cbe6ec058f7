#pragma once
// A clipboard that keeps what it is given, or refuses with a set failure.
#include <optional>
#include <string>
#include <vector>

#include "ui/zoom_snap/image_clipboard.hpp"

namespace ts::ui::testing {

class FakeImageClipboard final : public ImageClipboard {
  public:
    std::optional<ClipboardError> refusal;
    int calls = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<render::Rgba> pixels;
    std::string file;  // the last file put

    std::expected<void, ClipboardError> put_image(std::uint32_t w, std::uint32_t h,
                                                  std::span<const render::Rgba> p) override {
        ++calls;
        if (refusal) return std::unexpected(*refusal);
        width = w;
        height = h;
        pixels.assign(p.begin(), p.end());
        return {};
    }

    std::expected<void, ClipboardError> put_file(const std::string& path) override {
        ++calls;
        if (refusal) return std::unexpected(*refusal);
        file = path;
        return {};
    }
};

}  // namespace ts::ui::testing
