/*
 * Checks which command rows are enabled for sessions that differ in password and editability,
 * which labels undo and redo take from history, and how shortcuts are spelled. Five sessions are
 * opened once for the suite and shared by its tests, which reach them either by id or by vector
 * position, so the opening order matters. The test that needs comments, a form field and history
 * builds sessions of its own, and the one that changes a shared document puts a copy back before
 * it ends. The label and shortcut tests open no files.
 */
#include "engine/command_availability.hpp"

#include <gtest/gtest.h>

#include "engine/permission_queries.hpp"
#include "engine/testing/session_files.hpp"

namespace ts::engine {
namespace {

using R = CommandRequirement;

// Ids of the sessions the suite opens; kNoTab stands for no active tab.
enum Tab : DocumentId { kPlain = 1, kAssembleOnly, kOwner, kViewOnly, kNoCopy, kNoTab = 99 };

// Ids start at 1 and vector positions at 0, so kPlain is (*sessions_)[0] and kNoCopy is
// (*sessions_)[4]. A new fixture has to be added at the end of both the enum's run and the set-up,
// or the positions used in the tests shift.
class CommandAvailability : public ::testing::Test {
  protected:
    // GoogleTest runs this once, before the first test of the suite, so a change made to a session
    // is still there for the tests that follow.
    static void SetUpTestSuite() {
        const std::string plain = testing::two_page_file();
        // The user password grants assembling pages but not changing them,
        // annotating or filling in forms (P lacks 8, 32 and 256, holds 1024).
        const std::string assemble_only =
            testing::qpdf_copy(plain, "--encrypt user owner 256 --modify=assembly --");
        // Only extraction is denied. Modification keeps qpdf's default of being granted, which is
        // why this file still passes the Modify checks.
        const std::string no_copy =
            testing::qpdf_copy(plain, "--encrypt user owner 256 --extract=n --");
        sessions_ = new std::vector<Session>();
        // The id is set after opening so that it equals the Tab value the tests look up; the order
        // of the calls alone decides the position in the vector.
        const auto add = [](DocumentId id, Session session) {
            session.id = id;
            sessions_->push_back(std::move(session));
        };
        add(kPlain, testing::open_test_session(plain, std::nullopt));
        add(kAssembleOnly, testing::open_test_session(assemble_only, "user"));
        // The same bytes as kAssembleOnly under the other password, so any difference between
        // these two sessions comes from the password alone.
        add(kOwner, testing::open_test_session(assemble_only, "owner"));
        add(kViewOnly, testing::open_test_session(testing::view_only_file(), std::nullopt));
        add(kNoCopy, testing::open_test_session(no_copy, "user"));
    }
    static void TearDownTestSuite() {
        delete sessions_;
        // Repeated runs in one process set the suite up again, so the pointer is left null rather
        // than dangling in between.
        sessions_ = nullptr;
    }

    // Wraps the requirement in a throwaway row so that nothing else varies. kNoTab becomes an
    // empty optional, not a lookup of id 99; an id that no session has is a separate case with its
    // own test.
    static bool enabled(R requirement, DocumentId tab) {
        const CommandRow row{"test.command", "Test", std::nullopt, requirement};
        return command_enabled(row, *sessions_,
                               tab == kNoTab ? std::nullopt : std::optional<DocumentId>(tab));
    }

    static std::vector<Session>* sessions_;
};

std::vector<Session>* CommandAvailability::sessions_ = nullptr;

// Guards the other tests: if a fixture opened in another state, their expectations would fail for
// reasons that have nothing to do with commands. The size is asserted first because the positions
// below are read without a bounds check.
TEST_F(CommandAvailability, FixturesOpenAsIntended) {
    ASSERT_EQ(sessions_->size(), 5u);
    EXPECT_TRUE((*sessions_)[0].document.has_value());
    // A view-only session is one without an editable document; its commands for reading stay
    // available, those for changing do not.
    EXPECT_FALSE((*sessions_)[3].document.has_value()) << "the view-only fixture became editable";
    const PermissionState assemble_only = permission_state((*sessions_)[1]);
    EXPECT_TRUE(assemble_only.has_handler);
    EXPECT_FALSE(assemble_only.full_access);
    EXPECT_EQ(assemble_only.bits & crypt::kPermModify, 0);
    EXPECT_NE(assemble_only.bits & crypt::kPermAssemble, 0);
    EXPECT_TRUE(permission_state((*sessions_)[2]).full_access);
}

// Each requirement against plain, user password (assemble only), owner
// password, view-only, and no tab. The fixtures have no comments, fields,
// decorations or history.
TEST_F(CommandAvailability, RequirementsBySessionState) {
    struct Case {
        R requirement;
        std::array<bool, 5> expected;
    };
    // The rows run through the values 0 to 20. The value 13 falls in the enum's gap and 20 is one
    // past CoverLayout; both must be disabled everywhere. The casts are well defined because the
    // enum has a fixed underlying type.
    const Case cases[] = {
        {R::HasHeaderFooter, {false, false, false, false, false}},
        {R::HasWatermark, {false, false, false, false, false}},
        {R::HasBackground, {false, false, false, false, false}},
        {R::Always, {true, true, true, true, true}},
        {R::HasDocument, {true, true, true, true, false}},
        {R::PageChanges, {true, true, true, false, false}},
        {R::Modify, {true, false, true, false, false}},
        {R::Annotate, {true, false, true, false, false}},
        {R::Copy, {true, true, true, true, false}},
        {R::FillForms, {false, false, false, false, false}},
        {R::ModifyComments, {false, false, false, false, false}},
        {R::ModifyForms, {false, false, false, false, false}},
        {R::ModifyRedactions, {false, false, false, false, false}},
        {static_cast<R>(13), {false, false, false, false, false}},
        {R::Protect, {true, true, true, false, false}},
        {R::RemoveProtection, {false, true, true, false, false}},
        {R::Unlock, {false, true, false, false, false}},
        {R::Undo, {false, false, false, false, false}},
        {R::Redo, {false, false, false, false, false}},
        {R::CoverLayout, {true, true, true, true, false}},
        {static_cast<R>(20), {false, false, false, false, false}},
    };
    // Must keep the order of the expected columns, since both are read with the same index.
    const DocumentId tabs[] = {kPlain, kAssembleOnly, kOwner, kViewOnly, kNoTab};
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(enabled(c.requirement, tabs[i]), c.expected[i])
                << "requirement " << static_cast<int>(c.requirement) << ", tab " << tabs[i];
        }
    }
}

// An id that matches no session behaves like having no active tab, and an empty session list does
// not disable Always rows.
TEST_F(CommandAvailability, UnknownIdEnablesOnlyAlways) {
    const CommandRow open{"file.open", "Open", CommandShortcut{"O", true}, R::Always};
    const CommandRow copy{"edit.copy", "Copy", std::nullopt, R::Copy};
    EXPECT_TRUE(command_enabled(open, *sessions_, 12345));
    EXPECT_FALSE(command_enabled(copy, *sessions_, 12345));
    EXPECT_TRUE(command_enabled(open, {}, std::nullopt));
}

// Copying and modifying are judged by separate bits: this file refuses the first and allows the
// second. The last check shows that a view-only session may still copy.
TEST_F(CommandAvailability, CopyFollowsTheCopyBit) {
    EXPECT_FALSE(enabled(R::Copy, kNoCopy));
    EXPECT_TRUE(enabled(R::Modify, kNoCopy));
    EXPECT_FALSE(check_copy_permission((*sessions_)[4]).has_value());
    EXPECT_EQ(check_copy_permission((*sessions_)[4]).error().message(),
              "the document's security settings don't allow copying text and images; open it "
              "with the owner password to make this change");
    EXPECT_TRUE(check_copy_permission((*sessions_)[3]).has_value());
}

TEST_F(CommandAvailability, PermissionPredicates) {
    struct Case {
        std::size_t session;
        bool restrictions, full, organize, comments, modify;
    };
    // Restrictions and full permissions are not opposites: the view-only session, row 3, has
    // neither. In row 4 only copying is withheld, so it counts as restricted while all three
    // editing predicates hold.
    const Case cases[] = {
        {0, false, true, true, true, true}, {1, true, false, true, false, false},
        {2, false, true, true, true, true}, {3, false, false, false, false, false},
        {4, true, false, true, true, true},
    };
    for (const Case& c : cases) {
        const Session& session = (*sessions_)[c.session];
        SCOPED_TRACE(c.session);
        EXPECT_EQ(has_permission_restrictions(session), c.restrictions);
        EXPECT_EQ(has_full_permissions(session), c.full);
        EXPECT_EQ(can_organize_pages(session), c.organize);
        EXPECT_EQ(can_add_comments(session), c.comments);
        EXPECT_EQ(can_modify_document(session), c.modify);
    }
}

// The same plain and assemble-only sessions, given comments (one a
// redaction mark), a form field, a watermark and history in both directions.
TEST_F(CommandAvailability, RequirementsThatNeedContent) {
    std::vector<Session> busy;
    for (std::size_t index : {0u, 1u}) {
        Session session = testing::open_test_session(
            index == 0 ? testing::two_page_file()
                       : testing::qpdf_copy(testing::two_page_file(),
                                            "--encrypt user owner 256 --modify=assembly --"),
            index == 0 ? std::nullopt : std::optional<std::string>("user"));
        // Gives ids 1 and 2, the values passed to command_enabled below.
        session.id = index + 1;
        // One ordinary comment and one redaction mark, so the requirements for comments and for
        // redactions both have something to find.
        session.structure.inspected.comments.resize(2);
        session.structure.inspected.comments[1].subtype = "Redact";
        session.form_fields = std::make_shared<const std::vector<forms::FormField>>(1);
        // Only the watermark is listed, so the header and background rows must stay disabled
        // although the cache is filled.
        session.added_items_cache =
            edit::AddedItems{{edit::DecorationKind::Watermark}, {}};
        session.undo.push_back(HistoryStep{});
        session.redo.push_back(HistoryStep{});
        busy.push_back(std::move(session));
    }
    struct Case {
        R requirement;
        bool plain, assemble_only;
    };
    // Content alone is not enough: the assemble-only session holds the same items but lacks the
    // permission to change them. Undo and redo depend on history instead and stay enabled in both.
    const Case cases[] = {
        {R::HasHeaderFooter, false, false},
        {R::HasWatermark, true, false},
        {R::HasBackground, false, false},
        {R::FillForms, true, false},
        {R::ModifyComments, true, false},
        {R::ModifyForms, true, false},
        {R::ModifyRedactions, true, false},
        {R::Undo, true, true},
        {R::Redo, true, true},
    };
    for (const Case& c : cases) {
        const CommandRow row{"test.command", "Test", std::nullopt, c.requirement};
        EXPECT_EQ(command_enabled(row, busy, 1), c.plain) << static_cast<int>(c.requirement);
        EXPECT_EQ(command_enabled(row, busy, 2), c.assemble_only)
            << static_cast<int>(c.requirement);
    }
    // A redaction mark's subtype must match exactly.
    busy[0].structure.inspected.comments[1].subtype = "redact";
    EXPECT_FALSE(
        command_enabled({"redact.apply", "Apply", std::nullopt, R::ModifyRedactions}, busy, 1));
}

TEST_F(CommandAvailability, RemoveProtectionCountsNewProtection) {
    Session& plain = (*sessions_)[0];
    ASSERT_TRUE(plain.document.has_value());
    EXPECT_FALSE(enabled(R::RemoveProtection, kPlain));
    // The session is shared, so its document is copied before the change. The checks after this
    // point are EXPECT, which do not return early, so the restoring line runs even when one fails.
    const cos::Document before = cos::copy_document(*plain.document);
    plain.document->security_changed = true;
    plain.document->new_security = (*sessions_)[2].document->security;
    EXPECT_TRUE(enabled(R::RemoveProtection, kPlain));
    plain.document = cos::copy_document(before);
}

TEST(CommandLabel, UndoAndRedoNameTheNewestStep) {
    std::vector<Session> sessions(1);
    sessions[0].id = 3;
    // An empty document is enough to make the session count as editable; resetting it at the end
    // brings the plain label back although the history is still there.
    sessions[0].document = cos::Document{};
    const CommandRow undo{"edit.undo", "Undo", CommandShortcut{"Z", true}, R::Undo};
    const CommandRow redo{"edit.redo", "Redo", std::nullopt, R::Redo};
    const CommandRow other{"edit.undo.all", "Undo all", std::nullopt, R::Undo};
    EXPECT_EQ(command_label(undo, sessions, 3), "Undo");
    EXPECT_EQ(command_label(redo, sessions, 3), "Redo");

    HistoryStep older;
    older.label.text = "Rotate pages";
    HistoryStep newer;
    newer.label.text = "Fill in Name";
    // The newest step is the last element, so undo names "Fill in Name" and not "Rotate pages".
    sessions[0].undo = {older, newer};
    sessions[0].redo = {older};
    EXPECT_EQ(command_label(undo, sessions, 3), "Undo Fill in Name");
    EXPECT_EQ(command_label(redo, sessions, 3), "Redo Rotate pages");
    // The row shares the Undo requirement but has another id, and the label is chosen by id.
    EXPECT_EQ(command_label(other, sessions, 3), "Undo all");
    EXPECT_EQ(command_label(undo, sessions, std::nullopt), "Undo");
    EXPECT_EQ(command_label(undo, sessions, 4), "Undo");
    sessions[0].document.reset();
    EXPECT_EQ(command_label(undo, sessions, 3), "Undo");
}

TEST(FormatShortcut, SymbolAndTextStyles) {
    struct Case {
        CommandShortcut shortcut;
        const char* symbols;
        const char* text;
    };
    // The flags are primary, shift, control. In text style primary and control both read as Ctrl,
    // written once when both are set, as in the second case. The last case shows a plus key
    // following the plus separator.
    const Case cases[] = {
        {{"O", true, true, false}, "\u21E7\u2318O", "Ctrl+Shift+O"},
        {{"O", true, false, true}, "\u2303\u2318O", "Ctrl+O"},
        {{"Tab", false, true, true}, "\u2303\u21E7Tab", "Ctrl+Shift+Tab"},
        {{"F11", false, false, false}, "F11", "F11"},
        {{"+", true, false, false}, "\u2318+", "Ctrl++"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_shortcut(c.shortcut, true), c.symbols);
        EXPECT_EQ(format_shortcut(c.shortcut, false), c.text);
    }
}

}  // namespace
}  // namespace ts::engine
