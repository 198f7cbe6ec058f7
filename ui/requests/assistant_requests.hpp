#pragma once
// What the page and image menus hand the local assistant for its next run:
// the selection's content with the document key it was taken at, and the
// document an image was asked about. Each slot holds one value; a second
// use of a menu before the assistant runs replaces the first, and the
// assistant takes (and so removes) both on every run.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>

#include "local_ai/excerpts.hpp"

namespace ts::ui {

struct PendingSelection {
    std::string key;
    std::expected<local_ai::ContentSnapshot, std::string> snapshot;
};

struct AssistantRequests {
    std::optional<PendingSelection> selection;
    std::optional<std::uint64_t> image;  // the tab's document id
};

template <typename T>
std::optional<T> take_once(std::optional<T>& slot) {
    return std::exchange(slot, std::nullopt);
}

}  // namespace ts::ui
