#pragma once
// Identifiers and secret random bytes the edit executor draws.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "engine/edit_context.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

// A new comment's identifier (UUID version 4 form) and the context's date.
struct InstanceId {
    std::string id;
    std::optional<std::string> date;
};

// Derived from the context's seed and counter (which advances by 2), so one
// apply gives reproducible identifiers.
InstanceId new_instance_id(EditContext& context);

// 32 bytes from the system's secret random source, mixed with the seed and
// counter (which advances by 1). The seed only adds to the secret bytes, so
// nothing drawn can be derived from it. Fails only when the system's random
// source fails.
std::expected<std::array<std::uint8_t, 32>, EngineError> random_bytes_32(EditContext& context);

}  // namespace ts::engine
