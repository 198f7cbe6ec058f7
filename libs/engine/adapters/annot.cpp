#include "engine/adapters/annot.hpp"

namespace ts::engine {

std::optional<cos::Document> draw_missing_appearances(const cos::Document&, AppearanceCache&) {
    return std::nullopt;
}

}  // namespace ts::engine
