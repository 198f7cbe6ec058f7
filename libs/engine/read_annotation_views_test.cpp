// The fields, comments and drawing that a comment or form edit's run, or
// its undo's or redo's, reads ahead and its finish installs, against the
// same landing reading them in the frame.
#include "engine/read_annotation_views.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/session_refresh.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "forms/testing/page_form.hpp"

namespace ts::engine {
namespace {

using testing::open_in;
using testing::shared;

// A text field and two comments without appearances of their own, which
// the render source draws.
std::string commented_form() {
    forms::testing::PageForm form;
    form.fields = "10 0 R";
    form.annots = "11 0 R 12 0 R 10 0 R";
    form.objects = {
        {10,
         forms::testing::merged_widget("Qty", "10 120 90 150", "/FT /Tx /DA (/Helv 12 Tf 0 g)")},
        {11, "<< /Type /Annot /Subtype /Square /Rect [10 10 60 40] /C [1 0 0] /Contents (A) >>"},
        {12, "<< /Type /Annot /Subtype /Circle /Rect [70 10 120 40] /C [0 0 1] >>"}};
    return form.pdf().finish();
}

annot::NewComment green_rectangle() {
    annot::NewComment comment;
    comment.colour = {0, 1, 0};
    comment.kind = annot::kinds::Rectangle{{20, 150}, {90, 190}};
    return comment;
}

edits::SetCommentProperties recoloured() {
    edits::SetCommentProperties properties;
    properties.colour = annot::Rgb{0, 1, 0};
    properties.index = 1;
    return properties;
}

struct LandedViews {
    inspect::StructureSummary summary;
    std::vector<std::string> fields;
    cos::Bytes file;
    cos::Bytes render;
    bool drew = false;
    std::map<std::uint64_t, cos::Bytes> cached;  // the appearance cache's streams
    friend bool operator==(const LandedViews&, const LandedViews&) = default;
};

LandedViews landed_views(const Session& session) {
    LandedViews views;
    views.summary = session.structure.inspected;
    views.file = *session.file_bytes;
    views.render = *session.render_source;
    for (const forms::FormField& field : *session.form_fields) {
        views.fields.push_back(field.name);
        for (const std::string& value : field.value) views.fields.push_back(value);
    }
    views.drew = session.render_drawing && session.render_drawing->drew;
    for (const auto& [id, cached] : session.appearance_cache->streams) {
        const std::span<const std::uint8_t> stream = cached.stream->as_stream()->raw_bytes();
        views.cached.emplace(id, cos::Bytes(stream.begin(), stream.end()));
    }
    return views;
}

// One document in two engines: the one lands what its runs read ahead, the
// other the same runs without it, so that its landings read in the frame.
struct TwoLandings {
    Engine ahead;
    Engine frame;
    DocumentId id = 0;
    explicit TwoLandings(const std::string& file) {
        for (Engine* engine : {&ahead, &frame})
            engine->now_hook = [] { return std::int64_t{1'700'000'000}; };
        id = open_in(ahead, shared(file));
        EXPECT_EQ(open_in(frame, shared(file)), id);
    }
    Session& ahead_session() { return *find_session(ahead, id); }
    Session& frame_session() { return *find_session(frame, id); }
};

// Called on both engines between a run and its finish.
using Meanwhile = std::function<void(Engine&, DocumentId)>;

// Lands the ahead engine's run in both engines, the frame engine's copy
// without what it read ahead (one run, so both land the same identifiers);
// returns the drawing read ahead.
template <typename Prepared, typename Finish>
std::shared_ptr<const RenderDrawing> land_in_both(TwoLandings& landings, Prepared prepared,
                                                  const Finish& finish, const Meanwhile& meanwhile,
                                                  const std::string& what) {
    EXPECT_TRUE(prepared.written && prepared.written->annotation_views)
        << what << ": nothing read ahead";
    if (!prepared.written || !prepared.written->annotation_views) return nullptr;
    std::shared_ptr<const RenderDrawing> drawing = prepared.written->annotation_views->drawing;
    EXPECT_TRUE(drawing) << what << ": no drawing read ahead";
    Prepared in_frame = prepared;
    in_frame.written->annotation_views.reset();
    if (meanwhile) {
        meanwhile(landings.ahead, landings.id);
        meanwhile(landings.frame, landings.id);
    }
    EXPECT_TRUE(finish(landings.ahead, std::move(prepared))) << what;
    EXPECT_TRUE(finish(landings.frame, std::move(in_frame))) << what;
    return drawing;
}

std::shared_ptr<const RenderDrawing> land_edit(TwoLandings& landings, const DocumentEdit& edit,
                                               const Meanwhile& meanwhile,
                                               const std::string& what) {
    auto prepared = prepare_edit(landings.ahead, landings.id, edit);
    EXPECT_TRUE(prepared) << what;
    if (!prepared) return nullptr;
    run_prepared_edit(*prepared);
    EXPECT_TRUE(prepared->outcome) << what;
    const auto finish = [](Engine& engine, PreparedEdit edit) {
        return finish_prepared_edit(engine, std::move(edit), SignatureRecheck::Later).has_value();
    };
    return land_in_both(landings, std::move(*prepared), finish, meanwhile, what);
}

std::shared_ptr<const RenderDrawing> land_step(TwoLandings& landings, bool undo,
                                               const Meanwhile& meanwhile,
                                               const std::string& what) {
    auto prepared = prepare_step(landings.ahead, landings.id, undo);
    EXPECT_TRUE(prepared) << what;
    if (!prepared) return nullptr;
    run_prepared_step(*prepared);
    const auto finish = [](Engine& engine, PreparedStep step) {
        return finish_prepared_step(engine, std::move(step), SignatureRecheck::Later).has_value();
    };
    return land_in_both(landings, std::move(*prepared), finish, meanwhile, what);
}

// The edit, its undo and its redo, each landed in both engines: the read
// ahead is installed (`installed`) or not, and the views match either way.
void expect_landings_match(const std::string& name, const DocumentEdit& edit, bool installed,
                           const Meanwhile& meanwhile = {}) {
    TwoLandings landings(commented_form());
    const auto expect_match = [&](const std::shared_ptr<const RenderDrawing>& read,
                                  const std::string& what) {
        const Session& session = landings.ahead_session();
        EXPECT_EQ(session.render_drawing == read, installed) << what;
        EXPECT_TRUE(session.render_drawing && session.render_drawing->drew) << what;
        EXPECT_TRUE(landed_views(session) == landed_views(landings.frame_session()))
            << what << ": the views differ from the frame's reading";
    };
    expect_match(land_edit(landings, edit, meanwhile, name), name + " applied");
    expect_match(land_step(landings, true, meanwhile, name), name + " undone");
    expect_match(land_step(landings, false, meanwhile, name), name + " redone");
}

TEST(ReadAnnotationViews, CommentAndFormEditsAndTheirStepsInstallTheFramesReading) {
    struct Case {
        std::string name;
        DocumentEdit edit;
    };
    const std::vector<Case> cases = {
        {"colour", recoloured()},
        {"contents", edits::EditComment{"Changed", 0, 0}},
        {"new comment", edits::AddComment{green_rectangle()}},
        {"deleted comment", edits::DeleteComment{0, 0}},
        {"fill", edits::FillField{"Qty", {forms::FieldValue::Text{"7"}}}},
    };
    for (const Case& c : cases) expect_landings_match(c.name, c.edit, true);
}

// A read-ahead drawing started from the session's drawing and cache: when
// either was replaced before the landing, the landing draws for itself.
TEST(ReadAnnotationViews, ALandingAfterTheDrawingOrCacheChangedDrawsForItself) {
    struct Case {
        std::string name;
        Meanwhile meanwhile;
    };
    const std::vector<Case> cases = {
        {"trusted list changed",
         [](Engine& engine, DocumentId) { change_trusted_certificates(engine, {}); }},
        {"cache replaced",
         [](Engine& engine, DocumentId id) {
             Session& session = *find_session(engine, id);
             session.appearance_cache =
                 std::make_shared<const annot::AppearanceCache>(*session.appearance_cache);
         }},
    };
    for (const Case& c : cases) {
        expect_landings_match(c.name + ", colour", recoloured(), false, c.meanwhile);
        expect_landings_match(c.name + ", fill",
                              edits::FillField{"Qty", {forms::FieldValue::Text{"7"}}}, false,
                              c.meanwhile);
    }
}

}  // namespace
}  // namespace ts::engine
