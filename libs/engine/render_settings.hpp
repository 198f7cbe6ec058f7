#pragma once
// Layers, comment drawing and reading colours of a session. Each change is
// tested before the pool is touched; only a real change replaces the pool,
// at most once per call.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/engine.hpp"
#include "render/reading_mode.hpp"

namespace ts::engine {

enum class LayerOp : std::uint8_t { On = 0, Off = 1, Toggle = 2 };

struct LayerChange {
    LayerOp op = LayerOp::On;
    std::uint32_t object_number = 0;
    std::uint16_t generation = 0;
};

// Hands the layer list to the renderers by replacing the pool.
void apply_layer_visibility(Session& session);

bool set_layer_visible(Engine& engine, DocumentId id, std::uint64_t index, bool visible);

// A SetOCGState action; `preserve_radio_groups` is its PreserveRB entry.
bool set_layer_visibility(Engine& engine, DocumentId id, const std::vector<LayerChange>& changes,
                          bool preserve_radio_groups);

bool set_comments_hidden(Engine& engine, DocumentId id, bool hidden);

bool set_reading_params(Engine& engine, DocumentId id,
                        const std::optional<render::ReadingParams>& params);

}  // namespace ts::engine
