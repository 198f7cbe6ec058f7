#pragma once
// The camera page clean-up that page commands start, re-apply and turn:
// the page under the open corner pick straightened and cleaned as one step,
// then redone with another mode or strength, or turned, while it is on.
// The picture is made on a worker; the page swap lands when it is done.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>

#include "engine/camera.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/tool_run/tool_run.hpp"

namespace ts::ui {

struct DocumentTab;

// The clean-up's mode while it is off.
inline constexpr std::uint8_t kCleanupOff = 4;

using CameraOutcome = std::expected<cos::SharedBytes, engine::EngineError>;

// The enhancement being made: what it was asked with, and for a
// re-application the clean-up's own steps it will replace.
struct CameraRun {
    ToolRun<float, CameraOutcome> worker;
    engine::DocumentId document = 0;
    std::uint64_t page = 0;
    engine::PageCorners corners{};
    std::uint8_t mode = 1;
    std::uint8_t strength = 50;
    std::uint64_t replaces_steps = 0;  // 0: the first enhancement
    std::string shown;                 // the progress notice last shown
};

// Starts straightening and cleaning the page under the open corner pick.
void start_camera_cleanup(const EditScope& scope, std::size_t tab_index);

// Starts remaking the clean-up with the mode and strength now chosen; when
// it is done it replaces the clean-up's own newest undo steps, or leaves
// everything as it was when the history no longer ends with them.
void reapply_camera_cleanup(const EditScope& scope, std::size_t tab_index);

// Lands the enhancements whose pictures are done; called once a frame.
void poll_camera_cleanup(const EditScope& scope);

// True while the tab's enhancement is being made.
bool camera_cleanup_busy(const DocumentTab& tab);

// Turns the cleaned page a quarter, one more step of the clean-up.
void turn_cleanup_page(const EditScope& scope, std::size_t tab_index, bool clockwise);

// Puts the corner pick and the clean-up away, and the camera tool with them.
void end_camera_mode(Workspace& workspace, DocumentTab& tab);

}  // namespace ts::ui
