#pragma once
// The measure tool's operations on its per-tab state: starting over,
// finishing a measurement or a calibration, and the "measure." commands.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/comments/measure_tool_state.hpp"

namespace ts::ui {

// Calibration points closer than this on the page as shown leave the page
// distance as it was: the drawing scale would divide by it.
inline constexpr double kMinPageDistance = 0.000001;

inline constexpr std::string_view kTooFewVertices = "This measurement needs at least {n} points.";
inline constexpr std::string_view kCalibrationTooShort =
    "The calibration points are too close together; the page distance is unchanged.";

// Colour of every measurement the tool adds.
inline constexpr engine::Rgb kMeasureColour{0, 0.47, 0.84};

// Clears the points page, the vertices, the live result and the scale.
void reset_measure_tool(MeasureToolState& state);

// Ends the measurement held in the state: a calibration sets the page
// distance, a distance, perimeter or area becomes the pending edit.
void finish_measurement(MeasureToolState& state, std::optional<engine::DocumentEdit>& pending_edit,
                        const engine::Session& session, std::uint64_t page, MeasureKind kind,
                        std::string_view author);

// The fewest vertices a kind needs.
std::size_t needed_vertices(MeasureKind kind);

// Resets the state and puts the page tool in measure mode with that kind.
void choose_measure_kind(Workspace& workspace, MeasureToolState& state, MeasureKind kind);

}  // namespace ts::ui
