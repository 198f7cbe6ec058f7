#pragma once
// What the interface shows now, as one JSON object for an automation client:
// tabs and documents, documents waiting to open, the active view, mode,
// panels, dialog, notice, progress, prompts and the docking layout.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <vector>

namespace ts::ui {

struct App;

nlohmann::json build_ui_state(const App& app);

// One entry per tab whose document the engine holds, in tab order.
nlohmann::json document_entries(const App& app);

nlohmann::json index_list_json(std::span<const std::uint64_t> values);

// The list positions, ascending, of the Combine files in the tool's selection.
std::vector<std::uint64_t> combine_selected_indices(const App& app);

}  // namespace ts::ui
