#pragma once
// Runs real frames of the App over the fake window shell.
#include <imgui_internal.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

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
    // What the last frame drew: every vertex, index, clip rectangle and
    // texture of its draw lists, hashed; two frames that draw one picture
    // give one value.
    std::uint64_t picture() const {
        std::uint64_t hash = 1469598103934665603ull;
        const auto mix = [&](const void* data, std::size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
        };
        const ImDrawData* data = ImGui::GetDrawData();
        if (data == nullptr) return 0;
        for (int l = 0; l < data->CmdListsCount; ++l) {
            const ImDrawList* list = data->CmdLists[l];
            mix(list->VtxBuffer.Data, list->VtxBuffer.size_in_bytes());
            mix(list->IdxBuffer.Data, list->IdxBuffer.size_in_bytes());
            for (const ImDrawCmd& command : list->CmdBuffer) {
                mix(&command.ClipRect, sizeof command.ClipRect);
                mix(&command.TextureId, sizeof command.TextureId);
                mix(&command.ElemCount, sizeof command.ElemCount);
            }
        }
        return hash;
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
            const std::uint64_t shown = picture();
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
