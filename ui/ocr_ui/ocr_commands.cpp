/*
 * Maps the recognition command ids to handlers that only set things going: one requests a dialog,
 * one opens the file picker, and one switches the page tool and places its corner handles. They
 * work through the records in the scope and leave the Recognition argument unused.
 */
#include "ui/ocr_ui/ocr_commands.hpp"

#include "engine/camera.hpp"
#include "ui/canvas/camera_corners.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

bool open_recognize_text(Recognition&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Dialog::RecognizeText, 0};
    return true;
}

bool recognize_files(Recognition&, const AreaScope& scope, const TargetPages&) {
    pick_files_for_purpose(scope.transfers, scope.notice, scope.shell, scope.documents,
                           static_cast<std::uint8_t>(FilePickPurpose::RecognizeFiles), true);
    return true;
}

bool enhance_camera(Recognition&, const AreaScope& scope, const TargetPages&) {
    // The tool and its notice are set even without an open document; only placing the handles
    // needs a session and a valid current page.
    scope.workspace.page_tool = PageTool::EnhanceCamera;
    DocumentTab* tab = active_document_tab(scope.documents);
    if (tab && active_session(scope.documents) && tab->view.current_page < tab->pages.size()) {
        const std::uint64_t current = tab->view.current_page;
        const PageInfo& page = tab->pages[current];
        // Unplaced corners are set 5 % inside the page by the tool itself.
        CameraCorners& handles = tab->page_tools.camera_corners;
        // Handles from an earlier page or photo are dropped before detection. If no sheet is found
        // they stay Unplaced, tied to the current page.
        handles = CameraCorners{CameraCorners::Unplaced, 0, current, {}};
        if (const auto corners =
                engine::detect_camera_corners(scope.documents.engine, tab->document_id, current)) {
            CornerPoints found;
            for (std::size_t i = 0; i < found.size(); ++i)
                found[i] = {static_cast<float>((*corners)[i].x),
                            static_cast<float>((*corners)[i].y)};
            // Passing the page's own width and height as the view size keeps the result in page
            // units, whatever the zoom on screen.
            const CornerPoints in_page =
                camera_corners_to_view(found, page, page.width, page.height);
            handles.phase = CameraCorners::Idle;
            for (std::size_t i = 0; i < in_page.size(); ++i)
                handles.corners[i] = {in_page[i][0], in_page[i][1]};
        }
    }
    set_status_message(scope.notice,
                       "Drag the corners onto the document's edges, then choose Enhance page.", {});
    return true;
}

constexpr AreaCommand<Recognition> kRecognitionCommands[] = {
    {"ocr.recognize", open_recognize_text},
    {"ocr.recognize_batch", recognize_files},
    {"ocr.enhance_camera", enhance_camera},
};

}  // namespace

std::span<const AreaCommand<Recognition>> recognition_commands() { return kRecognitionCommands; }

}  // namespace ts::ui
