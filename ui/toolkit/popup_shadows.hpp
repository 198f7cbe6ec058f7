#pragma once
// Drop shadows under menus and popups, which ImGui 1.86 does not draw. At
// the end of each frame's rendering a list with the shadow is slipped into
// the draw data right below each visible popup window's own list, so the
// shadow lies over what is behind the popup and under the popup itself.
#include <imgui.h>

namespace ts::ui {

class TextureUploader;

// From the next frame on, popups cast the style's popup shadow, painted
// with textures of `uploader`; nullptr stops the shadows (before the
// uploader goes).
void set_popup_shadow_uploader(ImGuiContext* context, TextureUploader* uploader);

}  // namespace ts::ui
