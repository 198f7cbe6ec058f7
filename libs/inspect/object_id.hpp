#pragma once
// The id of an indirect object: its number and generation.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace ts::inspect {

struct ObjectId {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;

    friend auto operator<=>(const ObjectId&, const ObjectId&) = default;
};

struct ObjectIdHash {
    std::size_t operator()(const ObjectId& id) const {
        return std::hash<std::uint64_t>{}(std::uint64_t{id.number} << 16 | id.generation);
    }
};

}  // namespace ts::inspect
