/*
 * Checks two classifications of an edit against tables of literal answers: whether restricted
 * permission bits allow it, and which part of the session it makes stale. Permission rows pass
 * through a helper that yields nothing for an allowed edit and the refusal's wording otherwise, so
 * one optional string covers both outcomes. Both tables include batches, whose answer is built
 * from their parts. No document is opened, since both functions look only at the edit itself.
 */
#include "engine/edit_permission.hpp"

#include <gtest/gtest.h>

namespace ts::engine {
namespace {

// The second value is full_access, which has to be false here: with full access the check returns
// before it reads the bits.
crypt::Permissions restricted(std::int32_t bits) { return {bits, false}; }

std::optional<std::string> refusal(const DocumentEdit& edit, std::int32_t bits) {
    auto checked = check_edit_permission(edit, restricted(bits));
    if (checked) return std::nullopt;
    // A non-fatal expectation, because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    EXPECT_EQ(checked.error().kind(), EngineError::Kind::NotPermitted);
    return checked.error().text();
}

TEST(EditPermission, Table) {
    struct Case {
        DocumentEdit edit;
        std::int32_t bits;
        std::optional<std::string> refused;
    };
    // In these rows 8 is the modify bit, 1024 assemble, 32 annotate and 256 form filling. Page
    // changes pass with either 1024 or 8, while security changes need every bit of 0xF3C, so
    // clearing just 0x200 refuses them. A batch reports its first refused part: with 32 the
    // comment deletion passes and SetInfo is refused, with 8 the deletion already is. An empty
    // batch has no part to refuse.
    const std::vector<Case> cases = {
        {edits::DeletePages{{0}}, 0, "page changes"},
        {edits::DeletePages{{0}}, 1024, std::nullopt},
        {edits::DeletePages{{0}}, 8, std::nullopt},
        {edits::AddBookmark{}, 4, "page changes"},
        {edits::SetInfo{"Title", "x"}, 1024, "changes to the document"},
        {edits::SetInfo{"Title", "x"}, 8, std::nullopt},
        {edits::DeleteComment{}, 8, "comments"},
        {edits::DeleteComment{}, 32, std::nullopt},
        {edits::FillField{}, 8, "filling in form fields"},
        {edits::FillField{}, 256, std::nullopt},
        {edits::RunFormScript{}, 32, std::nullopt},
        {edits::AddField{}, 256, "changes to the document"},
        {edits::RemoveSecurity{}, 0xF3C, std::nullopt},
        {edits::RemoveSecurity{}, 0xF3C & ~0x200, "changing security"},
        {edits::ProtectWithPassword{}, 0xF3C & ~0x4, "changing security"},
        {edits::SaveAsPdfA{}, 0xF3C & ~0x10, "changing security"},
        {edits::SaveAsPdfA{true}, 0xF3C, std::nullopt},
        {edits::Batch{"b", {edits::DeleteComment{}, edits::SetInfo{"A", "b"}}}, 32,
         "changes to the document"},
        {edits::Batch{"b", {edits::DeleteComment{}, edits::SetInfo{"A", "b"}}}, 8, "comments"},
        {edits::Batch{"b", {}}, 0, std::nullopt},
        // The kinds at the edges of each group.
        {edits::NumberPages{}, 4, "page changes"},
        {edits::SetPageTransitions{}, 1024, std::nullopt},
        {edits::SetMeasurementScale{}, 8, "comments"},
        {edits::SetNoteProperties{}, 32, std::nullopt},
        {edits::AddMeasurement{}, 8, "comments"},
        {edits::SetFieldImage{}, 8, "filling in form fields"},
        {edits::RunJavaScript{}, 256, std::nullopt},
        {edits::SetFieldScript{}, 256, "changes to the document"},
        {edits::ImportData{}, 32, "changes to the document"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.edit, c.bits), c.refused) << "kind " << c.edit.index();
    }
    // Full access wins even with no bit set.
    EXPECT_TRUE(check_edit_permission(edits::RemoveSecurity{}, {0, true}));
    EXPECT_EQ(check_edit_permission(edits::DeletePages{}, restricted(0)).error().message(),
              "the document's security settings don't allow page changes; open it with the "
              "owner password to make this change");
}

TEST(EditPermission, RefreshKinds) {
    annot::NewComment attachment;
    attachment.kind = annot::kinds::FileAttachment{};
    struct Case {
        DocumentEdit edit;
        RefreshKind kind;
    };
    // A batch keeps a kind only when its parts agree: Comments with Forms gives Full, Comments
    // twice stays Comments, and an empty batch gives Full. Edits that belong to no narrower group,
    // such as LoadDocumentFont, also end at Full.
    const std::vector<Case> cases = {
        {edits::SetInfo{}, RefreshKind::Info},
        {edits::AddComment{}, RefreshKind::Comments},
        {edits::AddComment{attachment}, RefreshKind::Full},
        {edits::AddMeasurement{}, RefreshKind::Comments},
        {edits::FillField{}, RefreshKind::Forms},
        {edits::RunFormScript{}, RefreshKind::Full},
        {edits::EditLiveText{}, RefreshKind::Content},
        {edits::ReplaceAddedImage{}, RefreshKind::Content},
        {edits::CreateLinks{}, RefreshKind::Links},
        {edits::RotatePages{}, RefreshKind::Full},
        {edits::SetMeasurementScale{}, RefreshKind::Full},
        {edits::SetNoteProperties{}, RefreshKind::Comments},
        {edits::RunJavaScript{}, RefreshKind::Forms},
        {edits::SetFieldImage{}, RefreshKind::Forms},
        {edits::LoadDocumentFont{}, RefreshKind::Full},
        {edits::AddHeaderFooter{}, RefreshKind::Content},
        {edits::ApplyRedactions{}, RefreshKind::Full},
        {edits::AddLink{}, RefreshKind::Links},
        {edits::ImportData{}, RefreshKind::Full},
        {edits::Batch{"b", {edits::DeleteComment{}, edits::FillField{}}}, RefreshKind::Full},
        {edits::Batch{"b", {edits::DeleteComment{}, edits::MoveComment{}}}, RefreshKind::Comments},
        {edits::Batch{"b", {}}, RefreshKind::Full},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edit_refresh_kind(c.edit), c.kind) << "kind " << c.edit.index();
    }
}

}  // namespace
}  // namespace ts::engine
