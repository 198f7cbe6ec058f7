#pragma once
// Icons, shadows and labels upload their pictures through the window shell's
// textures; the App hands this uploader to the toolkit context on its first
// frame.
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/shadow.hpp"

namespace ts::ui {

class ShellUploader final : public TextureUploader {
  public:
    explicit ShellUploader(ShellContext& context) : context_(context) {}
    ImTextureID upload_rgba(const std::uint8_t* pixels, int width, int height) override;
    void release(ImTextureID texture) override;

  private:
    ShellContext& context_;
};

}  // namespace ts::ui
