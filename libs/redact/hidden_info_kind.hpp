#pragma once
// The kinds of hidden information a document can be cleaned of. The
// numbers travel in edit records and panel state and never change.
#include <cstdint>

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

}  // namespace ts::redact
