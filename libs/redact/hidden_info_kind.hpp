#pragma once
// The kinds of hidden information a document can be cleaned of. The
// numbers travel in edit records and panel state and never change.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace ts::redact {

enum class HiddenInfoKind : std::uint8_t {
    Metadata = 0,
    FileAttachments = 1,
    CommentsAndMarkups = 2,
    FormFields = 3,
    HiddenText = 4,
    HiddenLayers = 5,
    Bookmarks = 6,
    LinksActionsJavaScripts = 7,
    PrivateData = 8,
};

inline constexpr HiddenInfoKind kAllHiddenInfoKinds[] = {
    HiddenInfoKind::Metadata,           HiddenInfoKind::FileAttachments,
    HiddenInfoKind::CommentsAndMarkups, HiddenInfoKind::FormFields,
    HiddenInfoKind::HiddenText,         HiddenInfoKind::HiddenLayers,
    HiddenInfoKind::Bookmarks,          HiddenInfoKind::LinksActionsJavaScripts,
    HiddenInfoKind::PrivateData,
};

// Whether `kind` is among the kinds a clean-up was asked for.
inline bool asked(std::span<const HiddenInfoKind> kinds, HiddenInfoKind kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

struct HiddenInfoCount {
    HiddenInfoKind kind = HiddenInfoKind::Metadata;
    std::uint64_t count = 0;

    friend bool operator==(const HiddenInfoCount&, const HiddenInfoCount&) = default;
};

// The label the user sees; empty for a number that names no kind.
std::string_view hidden_info_label(HiddenInfoKind kind);

}  // namespace ts::redact
