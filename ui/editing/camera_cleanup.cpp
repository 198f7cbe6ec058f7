#include "ui/editing/camera_cleanup.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/adapters/camera.hpp"
#include "engine/edit_history.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/labels.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kEnhanceLabel = "Enhance camera image";
constexpr std::string_view kRotateLabel = "Rotate page";

void refresh_from_session(Documents& documents, std::size_t tab_index) {
    DocumentTab& tab = documents.tabs[tab_index];
    if (const engine::Session* session = session_of(documents, tab.document_id))
        refresh_tab_after_edit(tab, session_pages(*session));
}

void enhance_refused(NoticeState& notice, const engine::EngineError& error) {
    set_status_message(notice, "{label} failed: {e}",
                       {{"label", tr_action_label(kEnhanceLabel)}, {"e", error.message()}});
}

// A corner placed on the page as displayed, in the page's own space.
std::array<double, 2> to_page_space(ViewPoint corner, const PageInfo& page) {
    const double w = std::max(1.0, static_cast<double>(page.width));
    const double h = std::max(1.0, static_cast<double>(page.height));
    const double u = corner.x / w, v = corner.y / h;
    double a = u, b = v;  // across the box from its left, down from its top
    switch (page.rotation) {
        case 90:
            a = v, b = 1 - u;
            break;
        case 180:
            a = 1 - u, b = 1 - v;
            break;
        case 270:
            a = 1 - v, b = u;
            break;
        default:
            break;
    }
    return {page.x0 + a * (page.x1 - page.x0), page.y1 - b * (page.y1 - page.y0)};
}

bool newest_step_is(const Documents& documents, DocumentId id, std::string_view label) {
    const engine::Session* session = session_of(documents, id);
    return session && !session->undo.empty() && session->undo.back().label.text == label;
}

}  // namespace

void end_camera_mode(Workspace& workspace, DocumentTab& tab) {
    tab.page_tools.camera_corners = CameraCorners{};
    tab.camera_cleanup.mode = kCleanupOff;
    if (workspace.page_tool.kind == PageToolKind::EnhanceCamera)
        workspace.page_tool = PageTool::Select;
}

void turn_cleanup_page(const EditScope& scope, std::size_t tab_index, bool clockwise) {
    const CameraCleanup& cleanup = scope.documents.tabs[tab_index].camera_cleanup;
    if (cleanup.mode == kCleanupOff) return;
    const std::int64_t angle = clockwise ? 90 : -90;
    if (!apply_edit(scope, engine::edits::RotatePages{{cleanup.page}, angle})) return;
    CameraCleanup& after = scope.documents.tabs[tab_index].camera_cleanup;
    if (after.mode == kCleanupOff) return;
    after.rotation += angle;
    after.steps += 1;
}

void start_camera_cleanup(Documents& documents, NoticeState& notice, std::size_t tab_index) {
    if (tab_index >= documents.tabs.size()) return;
    DocumentTab& tab = documents.tabs[tab_index];
    const CameraCorners& pick = tab.page_tools.camera_corners;
    if (pick.phase == CameraCorners::Unplaced || pick.page >= tab.pages.size() ||
        pick.page >= tab.view.page_count)
        return;
    engine::CameraCorners corners;
    for (std::size_t i = 0; i < 4; ++i)
        corners[i] = to_page_space(pick.corners[i], tab.pages[pick.page]);
    const std::uint64_t page = pick.page;
    const auto enhanced =
        engine::enhance_camera_page(documents.engine, tab.document_id, page, corners, 1, 50);
    if (!enhanced) {
        enhance_refused(notice, enhanced.error());
        return;
    }
    refresh_from_session(documents, tab_index);
    DocumentTab& after = documents.tabs[tab_index];
    after.page_tools.camera_corners = CameraCorners{};
    after.camera_cleanup = CameraCleanup{corners, page, 0, 1, 1, 50, 1, 50};
}

void reapply_camera_cleanup(Documents& documents, NoticeState& notice, std::size_t tab_index) {
    if (tab_index >= documents.tabs.size()) return;
    const DocumentId id = documents.tabs[tab_index].document_id;
    CameraCleanup& cleanup = documents.tabs[tab_index].camera_cleanup;
    if (cleanup.mode == kCleanupOff) return;
    const CameraCleanup kept = cleanup;
    std::uint64_t undone = 0;
    while (undone < kept.steps) {
        const bool last = undone + 1 == kept.steps;
        if (!newest_step_is(documents, id, last ? kEnhanceLabel : kRotateLabel)) break;
        if (!engine::undo_edit(documents.engine, id)) break;
        ++undone;
    }
    const auto redo_undone = [&] {
        for (std::uint64_t i = 0; i < undone; ++i) (void)engine::redo_edit(documents.engine, id);
    };
    if (undone < kept.steps) {
        // Someone else's step came in between: put back what was undone.
        redo_undone();
        cleanup.mode = cleanup.applied_mode;
        cleanup.strength = cleanup.applied_strength;
        if (undone > 0) refresh_from_session(documents, tab_index);
        return;
    }
    const auto enhanced = engine::enhance_camera_page(documents.engine, id, kept.page, kept.corners,
                                                      kept.mode, kept.strength);
    // A refused clean-up keeps the last one in the document.
    if (!enhanced) redo_undone();
    std::uint64_t steps = 1;
    const std::int64_t turn = ((kept.rotation % 360) + 360) % 360;
    // A turn that fails leaves the page upright and the step count true.
    if (enhanced && turn != 0 &&
        engine::apply_to_document(documents.engine, id,
                                  engine::edits::RotatePages{{kept.page}, turn}))
        steps = 2;
    refresh_from_session(documents, tab_index);
    CameraCleanup& after = documents.tabs[tab_index].camera_cleanup;
    if (after.mode != kCleanupOff) {
        if (enhanced) {
            after.applied_mode = after.mode;
            after.applied_strength = after.strength;
            after.steps = steps;
        } else {
            after.mode = after.applied_mode;
            after.strength = after.applied_strength;
        }
    }
    if (!enhanced) enhance_refused(notice, enhanced.error());
}

}  // namespace ts::ui
