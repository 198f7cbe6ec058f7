#pragma once
// Plain records a session holds for its history, form scripts and caches.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/snapshot.hpp"
#include "edit/text_regions.hpp"

namespace ts::engine {

// What the interface calls an undo or redo step: the shown text, the value
// put into its placeholder, and the English template it was made from (so the
// interface can translate the template and fill in the value itself).
struct HistoryLabel {
    std::string text;
    std::optional<std::string> value;
    std::string_view template_text;
    friend bool operator==(const HistoryLabel&, const HistoryLabel&) = default;
};

// What the session refreshes after an edit, undo or redo.
enum class RefreshKind { Full, Info, Comments, Forms, Links, Content };

// What form scripts asked the interface to do.
struct ScriptRequests {
    std::vector<std::string> alerts;
    std::vector<std::string> urls;
    std::vector<std::string> prints;
    std::vector<std::string> notices;  // texts about the document to show the user
    friend bool operator==(const ScriptRequests&, const ScriptRequests&) = default;
};

struct ProtectionPasswords {
    std::optional<std::string> open;
    std::optional<std::string> permissions;
    friend bool operator==(const ProtectionPasswords&, const ProtectionPasswords&) = default;
};

// One undo or redo record: the session's document and protection passwords
// before the step was applied (for a redo record: before it was undone).
struct HistoryStep {
    HistoryLabel label;
    cos::Document previous_document;
    ProtectionPasswords previous_protection;
    RefreshKind refresh = RefreshKind::Full;
};

// A form-field widget whose new appearance could not draw a character.
struct UndrawnWidget {
    std::optional<std::string> field_name;
    std::uint64_t page = 0;
    char32_t undrawn = 0;
    bool needs_appearance = false;
};

// The text regions of at most one page, with the state they were read from.
struct TextRegionCache {
    std::mutex lock;
    std::optional<cos::DocumentSnapshot> snapshot;
    std::uint64_t page = 0;
    std::shared_ptr<const std::vector<edit::TextRegion>> regions;
};

// A link annotation as the link reader gives it.
struct LinkRecord {
    std::uint64_t page = 0;
    std::string target;
};

}  // namespace ts::engine
