#pragma once
// Runs real frames of the App over the fake window shell.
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
    // Adds an open document with its tab.
    std::size_t add_document(const std::string& name) {
        const DocumentId id = app.engine.sessions.size() + 1;
        Session session;
        session.id = id;
        session.file_name = name;
        app.engine.sessions.push_back(std::move(session));
        DocumentTab tab;
        tab.document_id = id;
        app.tabs.push_back(std::move(tab));
        return app.tabs.size() - 1;
    }
};

}  // namespace ts::ui
