#pragma once
// What the comment menus ask the document view to do with a file
// attachment comment.
#include <cstdint>

namespace ts::ui {

enum class AttachmentAction : std::uint8_t { Save = 0, OpenInNewTab = 1 };

struct AttachmentRequest {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    AttachmentAction action = AttachmentAction::Save;
    bool operator==(const AttachmentRequest&) const = default;
};

}  // namespace ts::ui
