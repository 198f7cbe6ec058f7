#include "engine/edit_permission.hpp"

#include <string_view>

namespace ts::engine {
namespace {

constexpr std::int32_t kAllUserPermissions = 0xF3C;

bool in(std::size_t kind, std::size_t first, std::size_t last) {
    return kind >= first && kind <= last;
}

// The wording of the refusal, or nothing when the permissions allow the kind.
std::optional<std::string_view> refusal(std::size_t kind, std::int32_t p) {
    auto has = [p](std::int32_t bits) { return (p & bits) != 0; };
    if (in(kind, 0, 8) || in(kind, 10, 17)) {
        if (has(crypt::kPermAssemble | crypt::kPermModify)) return std::nullopt;
        return "page changes";
    }
    if (in(kind, 18, 35)) {
        if (has(crypt::kPermAnnotate)) return std::nullopt;
        return "comments";
    }
    if (kind == 36 || kind == 37 || kind == 40 || kind == 55 || kind == 56) {
        if (has(crypt::kPermFillForms | crypt::kPermAnnotate)) return std::nullopt;
        return "filling in form fields";
    }
    // Saving as PDF/A (54) takes the encryption away, as removing security does.
    if (kind == 54 || kind == 86 || kind == 87) {
        if ((p & kAllUserPermissions) == kAllUserPermissions) return std::nullopt;
        return "changing security";
    }
    if (has(crypt::kPermModify)) return std::nullopt;
    return "changes to the document";
}

RefreshKind single_refresh_kind(const DocumentEdit& edit) {
    const std::size_t kind = edit.index();
    if (kind == 9) return RefreshKind::Info;
    if (kind == 20) {
        // An attached file shows in the attachments panel too.
        const auto& comment = edit.as<edits::AddComment>()->comment;
        return std::holds_alternative<annot::kinds::FileAttachment>(comment.kind)
                   ? RefreshKind::Full
                   : RefreshKind::Comments;
    }
    if (kind == 18 || in(kind, 21, 35)) return RefreshKind::Comments;
    if (kind == 36 || kind == 37 || kind == 40 || kind == 55) return RefreshKind::Forms;
    if (in(kind, 58, 61) || in(kind, 64, 72)) return RefreshKind::Content;
    if (in(kind, 75, 79)) return RefreshKind::Links;
    return RefreshKind::Full;
}

}  // namespace

std::expected<void, EngineError> check_edit_permission(const DocumentEdit& edit,
                                                       const crypt::Permissions& permissions) {
    if (permissions.full_access) return {};
    if (const auto* batch = edit.as<edits::Batch>()) {
        for (const DocumentEdit& sub : batch->edits) {
            if (auto checked = check_edit_permission(sub, permissions); !checked) return checked;
        }
        return {};
    }
    if (auto wording = refusal(edit.index(), permissions.bits)) {
        return std::unexpected(
            EngineError::with_text(EngineError::Kind::NotPermitted, std::string(*wording)));
    }
    return {};
}

RefreshKind edit_refresh_kind(const DocumentEdit& edit) {
    const auto* batch = edit.as<edits::Batch>();
    if (!batch) return single_refresh_kind(edit);
    if (batch->edits.empty()) return RefreshKind::Full;
    const RefreshKind first = edit_refresh_kind(batch->edits.front());
    for (const DocumentEdit& sub : batch->edits) {
        if (edit_refresh_kind(sub) != first) return RefreshKind::Full;
    }
    return first;
}

}  // namespace ts::engine
