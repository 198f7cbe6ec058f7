#pragma once
// Runs real frames of the App over the fake window shell.
#include <imgui_internal.h>

#include "ui/app/app.hpp"
#include "ui/app/frame_logic.hpp"
#include "ui/app/frame_ui.hpp"
#include "ui/shell/fake_shell.hpp"
#include "ui/toolkit/window_settling.hpp"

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
    // Frames drawn until one leaves no window settling (the window shell
    // sleeps after it), or most + 1 when none within `most`.
    int frames_to_settle(int most) {
        for (int drawn = 1; drawn <= most; ++drawn) {
            frame();
            if (!windows_settling(shell.context().imgui())) return drawn;
        }
        return most + 1;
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
