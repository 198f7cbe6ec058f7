#pragma once
// Plain records a session holds for its history, form scripts and caches.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace ts::engine {

// What the interface calls an undo or redo step.
struct HistoryLabel {
    std::string text;
};

// How much of a session's derived views an edit made stale.
enum class RefreshKind { None, Comments, Fields, Structure, Everything };

// One state of the history: the document and bytes before (or after) an edit.
struct HistoryStep {
    HistoryLabel label;
    std::optional<cos::Document> document;
    cos::SharedBytes bytes;
    RefreshKind refresh = RefreshKind::Everything;
};

// A widget whose appearance the last edit left undrawn.
struct UndrawnWidget {
    std::uint64_t page = 0;
    std::uint32_t object_number = 0;
    std::string field_name;
};

// What form scripts asked the interface to do.
struct ScriptRequests {
    std::vector<std::string> alerts;
    std::vector<std::string> urls;
    std::vector<std::string> prints;
    std::vector<std::string> notices;  // texts about the document to show the user
};

struct ProtectionPasswords {
    std::optional<std::string> open;
    std::optional<std::string> permissions;
};

// The text regions of at most one page, with the state they were read from.
struct TextRegionCache {
    std::mutex lock;
    std::optional<std::uint64_t> page;
    std::uint64_t edit_count = 0;
    std::vector<std::string> regions;
};

// A link annotation as the link reader gives it.
struct LinkRecord {
    std::uint64_t page = 0;
    std::string target;
};

// An added text or picture item.
struct AddedItem {
    std::uint64_t page = 0;
    std::uint32_t object_number = 0;
};

}  // namespace ts::engine
