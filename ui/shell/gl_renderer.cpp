/*
 * Draws the toolkit's frames with Dear ImGui's OpenGL 3 backend into the window's framebuffer and
 * shows them by swapping buffers. The calls here need the window's OpenGL context to be current,
 * with attach first and detach last. Images go through upload and release, which carry OpenGL
 * texture names as TextureId values.
 */
#include "ui/shell/gl_renderer.hpp"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <vector>

namespace ts::ui {

void GlRenderer::attach() { ImGui_ImplOpenGL3_Init("#version 130"); }

// The shaders are built while the window is still hidden.
void GlRenderer::prepare() { ImGui_ImplOpenGL3_CreateDeviceObjects(); }

void GlRenderer::new_frame() { ImGui_ImplOpenGL3_NewFrame(); }

void GlRenderer::reload_fonts() {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

void GlRenderer::detach() { ImGui_ImplOpenGL3_Shutdown(); }

std::expected<void, std::string> GlRenderer::render(const ImDrawData& data, ImVec4 clear,
                                                    std::optional<Screenshot>* screenshot) {
    int fb_width = 0, fb_height = 0;
    glfwGetFramebufferSize(window_, &fb_width, &fb_height);
    glViewport(0, 0, fb_width, fb_height);
    glClearColor(clear.x, clear.y, clear.z, clear.w);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(const_cast<ImDrawData*>(&data));
    // Read before the buffers swap, since the back buffer's contents are undefined afterwards; a
    // framebuffer with no area leaves the screenshot unset.
    if (screenshot && fb_width > 0 && fb_height > 0) {
        Screenshot shot{fb_width, fb_height,
                        std::vector<std::uint8_t>(std::size_t(fb_width) * fb_height * 4)};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, fb_width, fb_height, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
        // OpenGL's rows run bottom up.
        const std::size_t row = std::size_t(fb_width) * 4;
        // With 5 rows it swaps 0 with 4 and 1 with 3; row 2 stays.
        for (int top = 0, bottom = fb_height - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(shot.rgba.begin() + top * row, shot.rgba.begin() + (top + 1) * row,
                             shot.rgba.begin() + bottom * row);
        }
        *screenshot = std::move(shot);
    }
    glfwSwapBuffers(window_);
    return {};
}

std::optional<TextureId> GlRenderer::upload(const std::uint8_t* rgba, int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    // OpenGL never hands out name 0, so a 0 here means none was made.
    if (id == 0) return std::nullopt;
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows are read as width pixels each, whatever stride an earlier upload set.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return TextureId{id};
}

void GlRenderer::release(TextureId id) {
    const GLuint name = static_cast<GLuint>(id);
    glDeleteTextures(1, &name);
}

}  // namespace ts::ui
