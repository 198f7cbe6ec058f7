#include "ui/chrome/tab_actions.hpp"

#include <imgui.h>

#include <filesystem>
#include <system_error>

#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/opening.hpp"
#include "ui/app/tab_list.hpp"
#include "ui/editing/closing.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

void close_document(App& app, DocumentId id) {
    // A changed document waits for the save prompt.
    if (const auto index = tab_of_document(app, id)) request_close_tab(app, *index);
}

void reopen_closed(App& app) {
    if (app.documents.closed_tabs.empty()) return;
    const std::string path = app.documents.closed_tabs.back();
    for (std::size_t i = 0; i < app.documents.tabs.size(); ++i) {
        const engine::Session* session = tab_session(app, i);
        if (session && session->file_path && *session->file_path == path) {
            app.documents.active_tab = i;
            app.documents.closed_tabs.pop_back();
            return;
        }
    }
    const std::size_t before = app.documents.tabs.size();
    open_paths(app, path);
    // A tab from the open worker comes later; the entry stays until then.
    if (app.documents.tabs.size() > before && !app.documents.closed_tabs.empty())
        app.documents.closed_tabs.pop_back();
}

void reveal(App& app, DocumentId id) {
    const engine::Session* session = session_of(app, id);
    if (!session || !session->file_path) return;
    std::string absolute;
    if (std::optional<std::string> message = reveal_precheck(*session->file_path, absolute)) {
        set_notice_text(app.notice, std::move(*message));
        return;
    }
    std::weak_ptr<ShellContext> context = app.gui_context;
    app.chrome.reveal_calls->start(std::move(absolute), [context] {
        if (auto shell = context.lock()) shell->request_repaint();
    });
}

}  // namespace

std::vector<TabMenuEntry> tab_menu_entries(std::uint64_t document_id,
                                           const std::vector<std::string>& closed_tabs,
                                           bool has_file_path) {
    return {
        {"Close Tab", true, {TabAction::Kind::Close, document_id}},
        {"Reopen Closed Tab", !closed_tabs.empty(), {TabAction::Kind::ReopenClosed, 0}},
        {"Reveal in file manager", has_file_path, {TabAction::Kind::Reveal, document_id}},
    };
}

void tab_context_menu(std::optional<TabAction>& action, std::uint64_t document_id,
                      const std::vector<std::string>& closed_tabs, bool has_file_path) {
    for (const TabMenuEntry& entry : tab_menu_entries(document_id, closed_tabs, has_file_path)) {
        const std::string label(tr(entry.label));
        if (ImGui::MenuItem(label.c_str(), nullptr, false, entry.enabled)) action = entry.action;
    }
}

std::optional<TabAction> frame_tab_action(const std::optional<TabAction>& menu_action,
                                          std::optional<std::uint64_t> close_request,
                                          const App& app) {
    if (menu_action) return menu_action;
    if (!close_request || *close_request >= app.documents.tabs.size()) return std::nullopt;
    return TabAction{TabAction::Kind::Close, app.documents.tabs[*close_request].document_id};
}

void run_tab_action(App& app, const TabAction& action) {
    switch (action.kind) {
        case TabAction::Kind::Close:
            close_document(app, action.document_id);
            break;
        case TabAction::Kind::ReopenClosed:
            reopen_closed(app);
            break;
        case TabAction::Kind::Reveal:
            reveal(app, action.document_id);
            break;
    }
}

std::optional<std::string> reveal_precheck(const std::string& path, std::string& absolute) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error) return error.message();
    const std::filesystem::file_status status = std::filesystem::status(full, error);
    if (error && error != std::errc::no_such_file_or_directory) return error.message();
    if (!std::filesystem::is_regular_file(status)) return std::string("The file no longer exists");
    absolute = full.string();
    return std::nullopt;
}

void close_combine_tab(App& app) {
    const bool shown = !app.documents.active_tab && app.documents.combine_tab_open &&
                       app.documents.combine_tab_selected;
    CombineState old = std::exchange(app.combine, CombineState{});
    app.combine.generation = old.generation + 1;
    app.documents.combine_tab_open = false;
    app.documents.combine_tab_selected = false;
    if (app.gui_context) {
        for (const TextureId texture : old.thumbnail_textures) {
            app.gui_context->release_texture(texture);
        }
    }
    for (auto* pools : {&old.file_thumbnail_pools, &old.page_thumbnail_pools}) {
        for (renderpool::RenderPool& pool : *pools) {
            for (renderpool::WorkerThread& thread :
                 renderpool::shutdown_render_pool(std::move(pool))) {
                app.chrome.retired_render_threads.push_back(std::move(thread));
            }
        }
        pools->clear();
    }
    if (shown) {
        app.documents.active_tab = app.documents.tabs.empty()
                                       ? std::nullopt
                                       : std::optional<std::size_t>(app.documents.tabs.size() - 1);
    }
}

void reap_chrome_work(App& app) {
    renderpool::reap_finished_workers(app.chrome.retired_render_threads);
    app.chrome.reveal_calls->reap();
    for (std::string& message : app.chrome.reveal_calls->take_messages()) {
        set_notice_text(app.notice, std::move(message));
    }
}

}  // namespace ts::ui
