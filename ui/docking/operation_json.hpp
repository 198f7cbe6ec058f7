#pragma once
// A docking operation in the "action" form of docking requests:
// {"Variant": body}, every float written with its exact value.
#include <nlohmann/json.hpp>

#include "dock/operation.hpp"

namespace ts::ui {

nlohmann::json dock_operation_to_json(const dock::DockOperation& operation);

}  // namespace ts::ui
