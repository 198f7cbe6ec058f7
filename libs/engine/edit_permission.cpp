#include "engine/edit_permission.hpp"

#include <string_view>

namespace ts::engine {
namespace {

constexpr std::int32_t kAllUserPermissions = 0xF3C;

// A set of edit kinds, named by their types.
template <class... Kinds>
struct EditKinds {
    static bool holds(const DocumentEdit& edit) { return ((edit.as<Kinds>() != nullptr) || ...); }
};

using namespace edits;

using PageEdits =
    EditKinds<RotatePages, DeletePages, MovePages, ReversePages, InsertBlankPage, DuplicatePages,
              ReplacePages, SetPageBoxes, SetPageTransitions, InsertPagesFrom, AddBookmark,
              RenameBookmark, DeleteBookmark, MoveBookmark, SetBookmarkDestination,
              BookmarksFromStructure, NumberPages>;
// Measurements and their scales count as comments.
using CommentEdits =
    EditKinds<AddMeasurement, SetMeasurementScale, AddComment, AddStamp, DeleteComment, EditComment,
              Reply, SetStatus, Erase, ReplaceText, SetCheckmark, SetLocked, MoveComment,
              ResizeComment, SetCommentProperties, SetFillColour, SetFontSize, SetNoteProperties>;
using FormFillEdits = EditKinds<FillField, ClearForm, SetFieldImage, RunJavaScript, RunFormScript>;
// Saving as PDF/A takes the encryption away, as removing security does.
using SecurityEdits = EditKinds<SaveAsPdfA, ProtectWithPassword, RemoveSecurity>;
using ContentEdits =
    EditKinds<EditLiveText, ImageOperation, MoveObjects, EditParagraphText, AddHeaderFooter,
              AddWatermark, AddBackground, RemoveDecoration, AddText, AddImage, EditAddedItem,
              DeleteAddedItem, ReplaceAddedImage>;
using LinkEdits = EditKinds<AddLink, EditLink, DeleteLink, RemoveAllLinks, CreateLinks>;

// The wording of the refusal, or nothing when the permissions allow the edit.
std::optional<std::string_view> refusal(const DocumentEdit& edit, std::int32_t p) {
    auto has = [p](std::int32_t bits) { return (p & bits) != 0; };
    if (PageEdits::holds(edit)) {
        if (has(crypt::kPermAssemble | crypt::kPermModify)) return std::nullopt;
        return "page changes";
    }
    if (CommentEdits::holds(edit)) {
        if (has(crypt::kPermAnnotate)) return std::nullopt;
        return "comments";
    }
    if (FormFillEdits::holds(edit)) {
        if (has(crypt::kPermFillForms | crypt::kPermAnnotate)) return std::nullopt;
        return "filling in form fields";
    }
    if (SecurityEdits::holds(edit)) {
        if ((p & kAllUserPermissions) == kAllUserPermissions) return std::nullopt;
        return "changing security";
    }
    if (has(crypt::kPermModify)) return std::nullopt;
    return "changes to the document";
}

RefreshKind single_refresh_kind(const DocumentEdit& edit) {
    if (edit.as<SetInfo>()) return RefreshKind::Info;
    if (const auto* added = edit.as<AddComment>()) {
        // An attached file shows in the attachments panel too.
        return std::holds_alternative<annot::kinds::FileAttachment>(added->comment.kind)
                   ? RefreshKind::Full
                   : RefreshKind::Comments;
    }
    // A new measurement scale and a form's own script are refreshed in full.
    if (CommentEdits::holds(edit) && !edit.as<SetMeasurementScale>()) return RefreshKind::Comments;
    if (FormFillEdits::holds(edit) && !edit.as<RunFormScript>()) return RefreshKind::Forms;
    if (ContentEdits::holds(edit)) return RefreshKind::Content;
    if (LinkEdits::holds(edit)) return RefreshKind::Links;
    return RefreshKind::Full;
}

}  // namespace

std::expected<void, EngineError> check_edit_permission(const DocumentEdit& edit,
                                                       const crypt::Permissions& permissions) {
    if (permissions.full_access) return {};
    if (const auto* batch = edit.as<Batch>()) {
        for (const DocumentEdit& sub : batch->edits) {
            if (auto checked = check_edit_permission(sub, permissions); !checked) return checked;
        }
        return {};
    }
    if (auto wording = refusal(edit, permissions.bits)) {
        return std::unexpected(
            EngineError::with_text(EngineError::Kind::NotPermitted, std::string(*wording)));
    }
    return {};
}

RefreshKind edit_refresh_kind(const DocumentEdit& edit) {
    const auto* batch = edit.as<Batch>();
    if (!batch) return single_refresh_kind(edit);
    if (batch->edits.empty()) return RefreshKind::Full;
    const RefreshKind first = edit_refresh_kind(batch->edits.front());
    for (const DocumentEdit& sub : batch->edits) {
        if (edit_refresh_kind(sub) != first) return RefreshKind::Full;
    }
    return first;
}

}  // namespace ts::engine
