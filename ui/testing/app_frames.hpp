#pragma once
// Runs real frames of the App over the fake window shell.
#include <imgui_internal.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/app/frame_logic.hpp"
#include "ui/app/frame_ui.hpp"
#include "ui/shell/fake_shell.hpp"

namespace ts::ui {

struct AppFrames {
    FakeShell shell;
    App app = default_app();

    void frame() {
        shell.frame([this](ShellContext& context) {
            frame_logic(app, context);
            frame_ui(app, context);
        });
    }
    // One frame; whether a running edit's progress box showed in it.
    bool frame_showing_progress() {
        bool shown = false;
        shell.frame([&](ShellContext& context) {
            frame_logic(app, context);
            frame_ui(app, context);
            const ImGuiWindow* box = ImGui::FindWindowByName("progress-notice");
            shown = box && box->Active;
        });
        return shown;
    }
    // Frames drawn as the window shell draws them, while one is due (input,
    // a repaint asked for, an animation, a window settling), until none is
    // due within `quiet`; the number drawn, or most + 1 when they went on.
    int frames_until_idle(std::chrono::milliseconds quiet, int most) {
        for (int drawn = 0; drawn <= most; ++drawn) {
            if (!shell.wait_for_next_frame(quiet)) return drawn;
            frame();
        }
        return most + 1;
    }
    // Frames as the shell asks for them (a worker's answer asks for one),
    // until `done`; false when none is asked for within `longest`.
    template <typename Done>
    bool frames_until(std::chrono::seconds longest, Done done) {
        while (!done()) {
            if (!shell.wait_for_next_frame(longest)) return false;
            frame();
        }
        return true;
    }
    // What the last frame drew: its draw lists' vertices, indices, clip
    // rectangles and textures. Two pictures are the same when they differ by
    // less than 1/64 point anywhere (layout sums round differently from one
    // frame to the next), in texture coordinates by less than 1e-5.
    struct Picture {
        std::vector<float> points;         // positions and clip rectangles
        std::vector<float> texture;        // texture coordinates
        std::vector<std::uint64_t> exact;  // colours, indices, textures, counts
        bool operator==(const Picture& other) const {
            const auto near = [](const std::vector<float>& a, const std::vector<float>& b,
                                 float within) {
                if (a.size() != b.size()) return false;
                for (std::size_t i = 0; i < a.size(); ++i)
                    if (!(std::abs(a[i] - b[i]) < within)) return false;
                return true;
            };
            return exact == other.exact && near(points, other.points, 1.0f / 64.0f) &&
                   near(texture, other.texture, 1e-5f);
        }
    };
    Picture picture() const {
        Picture out;
        const ImDrawData* data = ImGui::GetDrawData();
        if (data == nullptr) return out;
        for (int l = 0; l < data->CmdListsCount; ++l) {
            const ImDrawList* list = data->CmdLists[l];
            out.exact.push_back(static_cast<std::uint64_t>(list->VtxBuffer.Size));
            for (const ImDrawVert& vertex : list->VtxBuffer) {
                out.points.insert(out.points.end(), {vertex.pos.x, vertex.pos.y});
                out.texture.insert(out.texture.end(), {vertex.uv.x, vertex.uv.y});
                out.exact.push_back(vertex.col);
            }
            out.exact.insert(out.exact.end(), list->IdxBuffer.begin(), list->IdxBuffer.end());
            for (const ImDrawCmd& command : list->CmdBuffer) {
                out.points.insert(out.points.end(), {command.ClipRect.x, command.ClipRect.y,
                                                     command.ClipRect.z, command.ClipRect.w});
                out.exact.push_back(reinterpret_cast<std::uintptr_t>(command.TextureId));
                out.exact.push_back(command.ElemCount);
            }
        }
        return out;
    }
    // After a change the user made (the state set before this call), the
    // frames the window shell draws: the one the change shows in, then on
    // while one is due, until it would sleep; then one more, which the shell
    // would not draw and which has to show what the window shows. A worker's
    // answer (a page's render) that comes meanwhile asks for a frame of its
    // own, and the look starts again. What went wrong, if anything.
    std::optional<std::string> settled_picture_fault() {
        using namespace std::chrono_literals;
        frame();
        for (int look = 0; look < 5; ++look) {
            if (frames_until_idle(50ms, 30) > 30) return "the window never sleeps";
            const std::uint64_t asked = shell.context().repaint_requests();
            const Picture shown = picture();
            frame();
            if (picture() == shown) return std::nullopt;
            if (shell.context().repaint_requests() == asked)
                return "the window sleeps on a stale picture";
        }
        return "the picture keeps changing";
    }
    // Past the frame that installs the fonts.
    void start() {
        frame();
        frame();
    }
    std::vector<std::string> titles_sent() {
        std::vector<std::string> titles;
        for (const ViewportCommand& command : shell.sent()) {
            if (const auto* title = std::get_if<command::SetTitle>(&command)) {
                titles.push_back(title->title);
            }
        }
        return titles;
    }
    // Adds an open document (without pages) with its tab.
    std::size_t add_document(const std::string& name) {
        engine::Session session;
        session.file_name = name;
        const DocumentId id = engine::add_session(app.documents.engine, std::move(session));
        app.documents.tabs.push_back(new_tab(id, {}, app.documents.default_view));
        return app.documents.tabs.size() - 1;
    }
};

}  // namespace ts::ui
