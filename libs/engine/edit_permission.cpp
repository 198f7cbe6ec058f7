#include "engine/edit_permission.hpp"

#include <algorithm>
#include <string_view>

#include "annot/links.hpp"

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
// Comment edits that put new annotations after the page's others: every
// link keeps its /Annots position.
using AppendingEdits =
    EditKinds<AddComment, AddStamp, AddMeasurement, Reply, SetStatus, SetCheckmark, ReplaceText>;

// Comment edits that change the one annotation they address and no other.
template <class... Kinds>
struct AddressedEdits {
    static bool holds(const DocumentEdit& edit) { return ((edit.as<Kinds>() != nullptr) || ...); }
    static bool addresses_link(const cos::Document& document, const DocumentEdit& edit) {
        return (addresses_link_as<Kinds>(document, edit) || ...);
    }
    template <class Kind>
    static bool addresses_link_as(const cos::Document& document, const DocumentEdit& edit) {
        const Kind* addressed = edit.as<Kind>();
        return addressed && annot::holds_link(document, addressed->page, addressed->index);
    }
};
using InPlaceEdits =
    AddressedEdits<EditComment, SetLocked, MoveComment, ResizeComment, SetCommentProperties,
                   SetFillColour, SetFontSize, SetNoteProperties>;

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

bool edit_keeps_links(const cos::Document& before, const DocumentEdit& edit) {
    if (const auto* batch = edit.as<Batch>()) {
        // Each part is judged on the document before the batch: only parts
        // that move no annotation are kept, so positions stay as they were.
        return std::all_of(batch->edits.begin(), batch->edits.end(),
                           [&](const DocumentEdit& sub) { return edit_keeps_links(before, sub); });
    }
    if (AppendingEdits::holds(edit)) return true;
    if (InPlaceEdits::holds(edit)) return !InPlaceEdits::addresses_link(before, edit);
    return false;
}

}  // namespace ts::engine
