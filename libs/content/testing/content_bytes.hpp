#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cos/object.hpp"

// The bytes of a content stream the content tests write as text.
namespace ts::content::fixtures {

// A view of the text's own bytes: the text must outlive it.
inline std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline cos::Bytes bytes(std::string_view text) { return cos::Bytes(text.begin(), text.end()); }

}  // namespace ts::content::fixtures
