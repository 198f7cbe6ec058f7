// The views an edit's, a step's or a save's run reads ahead, installed by
// its finish, are the views a full rebuild makes of the same document.
#include "engine/read_views.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/session_refresh.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "engine/testing/worker_save.hpp"
#include "forms/testing/page_form.hpp"

namespace ts::engine {
namespace {

using testing::open_in;
using testing::shared;
using testing::WorkerSave;
using testing::adopt_worker_save;
using testing::save_on_worker;

std::string form_file() {
    forms::testing::PageForm form;
    form.fields = "10 0 R";
    // The widget is merged with its field, so object 10 belongs in both lists.
    form.annots = form.fields;
    form.objects = {{10, forms::testing::merged_widget("Qty", "10 120 90 150",
                                                       "/FT /Tx /DA (/Helv 12 Tf 0 g)")}};
    return form.pdf().finish();
}

// A page with a comment that has no appearance of its own: the render
// source draws it.
std::string undrawn_comment_file() {
    forms::testing::PageForm form;
    form.annots = "11 0 R";
    form.objects = {{11, "<< /Type /Annot /Subtype /Square /Rect [10 10 60 40] /C [1 0 0] >>"}};
    return form.pdf().finish();
}

// Sets no permissions password, so permission_value gives -1 whatever printing and changes say.
PasswordProtection open_password() {
    PasswordProtection protection;
    protection.open_password = "user pw";
    protection.compatibility = 3;
    protection.printing = 1;
    protection.changes = 1;
    return protection;
}

annot::NewComment rectangle() {
    annot::NewComment comment;
    comment.colour = {1, 0, 0};
    comment.kind = annot::kinds::Rectangle{{10, 10}, {60, 40}};
    return comment;
}

// Holds copies, not the session's pointers, so a snapshot stays as it was when a refresh replaces
// the session's views.
struct Views {
    inspect::StructureSummary summary;
    std::vector<std::string> fields;
    cos::Bytes file;
    cos::Bytes render;
    friend bool operator==(const Views&, const Views&) = default;
};

Views views_of(const Session& session) {
    Views views{session.structure.inspected, {}, *session.file_bytes, *session.render_source};
    // Names and values go into one flat list, each name before its values: Qty filled with 7 gives
    // "Qty", "7".
    for (const forms::FormField& field : *session.form_fields) {
        views.fields.push_back(field.name);
        for (const std::string& value : field.value) views.fields.push_back(value);
    }
    return views;
}

// The session's views, then those of its refresh made again on this thread
// (for a page edit, a full rebuild).
void expect_as_refreshed(Session& session, const std::string& what) {
    // Taken first, because the refresh overwrites the views being checked.
    const Views installed = views_of(session);
    // Once the only edit is undone, its record sits on the redo stack, so the refresh kind is read
    // from there. One of the two stacks must hold a record, and the session should have just one
    // edit: with an older one left to undo, undo.back() would name the wrong record after an undo.
    ASSERT_TRUE(refresh_after_edit(
        session, session.undo.empty() ? session.redo.back().refresh : session.undo.back().refresh))
        << what;
    EXPECT_TRUE(installed == views_of(session)) << what << ": the views differ from a refresh";
}

// Takes one undo or redo through prepare, run and finish, then compares the session with a
// refresh. A failed ASSERT leaves this function but not the test that called it.
void move_step(Engine& engine, DocumentId id, bool undo, bool reads_ahead,
               const std::string& what) {
    auto prepared = prepare_step(engine, id, undo);
    ASSERT_TRUE(prepared) << what;
    run_prepared_step(*prepared);
    ASSERT_TRUE(prepared->written) << what;
    // Checked before the finish, which takes the step by move.
    EXPECT_EQ(prepared->written->views.has_value(), reads_ahead) << what;
    ASSERT_TRUE(finish_prepared_step(engine, std::move(*prepared), SignatureRecheck::Later))
        << what;
    expect_as_refreshed(*find_session(engine, id), what);
}

TEST(ReadViews, EditsAndTheirStepsInstallTheViewsOfARebuild) {
    struct Case {
        std::string name;
        std::string file;
        DocumentEdit edit;
        bool reads_ahead;  // the refresh rebuilds the views
    };
    const std::vector<std::uint8_t> pages = testing::text_pages(4);
    const std::string paged(pages.begin(), pages.end());
    // The page edits need a full rebuild, so their runs must carry `views`. The comment and the
    // fill have a narrower refresh and must leave `views` empty; the comparison with a refresh is
    // made for both sorts.
    const std::vector<Case> cases = {
        {"rotate", paged, edits::RotatePages{{1}, 90}, true},
        {"insert", paged, edits::InsertBlankPage{2, 300, 400}, true},
        {"delete", paged, edits::DeletePages{{0, 3}}, true},
        {"move", paged, edits::MovePages{{0}, 3}, true},
        {"comment", form_file(), edits::AddComment{rectangle()}, false},
        {"fill", form_file(), edits::FillField{"Qty", {forms::FieldValue::Text{"7"}}}, false},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps the history at one edit, which expect_as_refreshed
        // relies on to find the right record.
        Engine engine;
        engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
        const DocumentId id = open_in(engine, shared(c.file));
        auto prepared = prepare_edit(engine, id, c.edit);
        ASSERT_TRUE(prepared) << c.name;
        run_prepared_edit(*prepared);
        ASSERT_TRUE(prepared->outcome && prepared->written) << c.name;
        EXPECT_EQ(prepared->written->views.has_value(), c.reads_ahead) << c.name;
        ASSERT_TRUE(finish_prepared_edit(engine, std::move(*prepared), SignatureRecheck::Later))
            << c.name;
        expect_as_refreshed(*find_session(engine, id), c.name + " applied");
        // The undo has to come first, since it puts the record on the redo stack for the next call
        // to take.
        move_step(engine, id, true, c.reads_ahead, c.name + " undone");
        move_step(engine, id, false, c.reads_ahead, c.name + " redone");
    }
}

// A step whose session moved on since it was prepared changes nothing.
TEST(ReadViews, AStepPreparedBeforeAnotherChangeIsDropped) {
    Engine engine;
    const DocumentId id = open_in(engine, shared(testing::text_pages(2)));
    ASSERT_TRUE(apply_to_document(engine, id, edits::RotatePages{{0}, 90}));
    auto prepared = prepare_step(engine, id, true);
    ASSERT_TRUE(prepared);
    run_prepared_step(*prepared);
    // Lands between the step's run and its finish. Installing the prepared undo now would bring
    // back the state before the first rotation and lose this one as well.
    ASSERT_TRUE(apply_to_document(engine, id, edits::RotatePages{{1}, 90}));
    const auto finished = finish_prepared_step(engine, std::move(*prepared));
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error().message(),
              "the document changed while the edit ran; nothing was changed");
    const Session& session = *find_session(engine, id);
    // Both rotations are still there to undo and page 1 keeps its 90 degrees, so the refused step
    // moved no record and replaced no document.
    EXPECT_EQ(session.undo.size(), 2u);
    EXPECT_TRUE(session.redo.empty());
    EXPECT_EQ(session.structure.inspected.pages[1].rotation, 90);
}

// A document with the edit made, ready to be saved.
struct EditedDocument {
    Engine engine;
    DocumentId id = 0;
    EditedDocument(const std::string& file, const DocumentEdit& edit) {
        engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
        id = open_in(engine, shared(file));
        // EXPECT, because an ASSERT returns from its function and cannot be used in a constructor.
        EXPECT_TRUE(apply_to_document(engine, id, edit, SignatureRecheck::Later));
    }
    Session& session() { return *find_session(engine, id); }
};

// The views a landing would read of the session: a rebuild drawing anew.
void expect_as_read_on_landing(Session& session, const std::string& what) {
    const Views installed = views_of(session);
    // Without the drawing and the cache, the rebuild has nothing to follow and must draw the
    // document from the start. Keeping them would let it build on the very views under test.
    session.render_drawing.reset();
    session.appearance_cache = {};
    ASSERT_TRUE(rebuild_session_views(session, true)) << what;
    EXPECT_TRUE(installed == views_of(session)) << what << ": the views differ from a landing's";
}

TEST(ReadViews, ASavedDocumentTakesTheViewsItsSaveReadAsALandingReadingThemWouldMake) {
    struct Case {
        std::string name;
        std::string file;
        DocumentEdit edit;
    };
    const std::vector<std::uint8_t> pages = testing::text_pages(4);
    const std::string paged(pages.begin(), pages.end());
    // Each case stresses a different part of the views: the summary alone, the field list, a
    // comment that needs drawing, and a file that opens only with the session's new password.
    const std::vector<Case> cases = {
        {"plain", paged, edits::SetInfo{"Title", "Saved"}},
        {"form fields", form_file(), edits::FillField{"Qty", {forms::FieldValue::Text{"7"}}}},
        {"comments", undrawn_comment_file(), edits::AddComment{rectangle()}},
        {"encrypted", paged, edits::ProtectWithPassword{open_password()}},
    };
    for (const Case& c : cases) {
        EditedDocument document(c.file, c.edit);
        WorkerSave saved = save_on_worker(document.engine, document.id);
        ASSERT_TRUE(saved.views && saved.views->read.views) << c.name;
        // Kept before the save is moved away. The pointer comparison after the landing then shows
        // that this very drawing was installed, not an equal one made again.
        const std::shared_ptr<const RenderDrawing> drawn = saved.views->read.views->drawing;
        ASSERT_TRUE(drawn) << c.name << ": the render source is drawn by the save";
        adopt_worker_save(document.engine, document.id, std::move(saved));
        Session& session = document.session();
        EXPECT_TRUE(session.render_drawing == drawn) << c.name << ": drawn again on landing";
        EXPECT_EQ(session.structure.inspected.encrypted, c.name == "encrypted") << c.name;
        // Only the comments file has an annotation without its own appearance (object 11), so only
        // there does the pass draw something. The other cases still get a drawing, with `drew`
        // false.
        EXPECT_EQ(session.render_drawing->drew, c.name == "comments") << c.name;
        EXPECT_FALSE(session.dirty) << c.name;
        expect_as_read_on_landing(session, c.name);
    }
}

// Views read for the session as it was before another change are not
// installed: the landing reads its own.
TEST(ReadViews, ASaveLandingAfterAnotherChangeReadsTheViewsItself) {
    EditedDocument document(undrawn_comment_file(), edits::AddComment{rectangle()});
    WorkerSave saved = save_on_worker(document.engine, document.id);
    ASSERT_TRUE(saved.views && saved.views->read.views && saved.views->read.views->drawing);
    const std::shared_ptr<const RenderDrawing> drawn = saved.views->read.views->drawing;
    // Comes after the save has read its views and before they are adopted. A new title alters
    // nothing on the page, yet it is enough to make the landing set that reading aside.
    ASSERT_TRUE(apply_to_document(document.engine, document.id, edits::SetInfo{"Title", "Later"}));
    adopt_worker_save(document.engine, document.id, std::move(saved));
    Session& session = document.session();
    // Holding `drawn` keeps the earlier drawing alive, so a new one cannot reuse its address and
    // compare equal by chance.
    EXPECT_TRUE(session.render_drawing != drawn);
    // A different pointer shows only that the landing drew again; this checks that what it read is
    // right.
    expect_as_read_on_landing(session, "after another change");
}

}  // namespace
}  // namespace ts::engine
