/*
 * Checks the engine's session list, its render worker counts and the wording of its errors, then
 * the helpers that gather notes, pass on script requests and decode PDF text. The session tests
 * build an Engine directly and add bare sessions, so no PDF is opened and no render pool is
 * started. Tables of cases pin exact values and messages, so a change of wording in the engine
 * must be made here too.
 */
#include "engine/engine.hpp"

#include <gtest/gtest.h>

#include "engine/engine_error.hpp"
#include "engine/open_session.hpp"

namespace ts::engine {
namespace {

// A session with only a file name, which is enough to tell sessions apart after the list has
// shifted.
Session named(const std::string& name) {
    Session session;
    session.file_name = name;
    return session;
}

// Closing a session before adding the third separates a running counter from one based on the
// list's size: with one session left, a size-based id would be 2 again, which "b" still holds.
TEST(Engine, IdsCountUpAndAreNeverGivenTwice) {
    Engine engine;
    EXPECT_EQ(add_session(engine, named("a")), 1u);
    EXPECT_EQ(add_session(engine, named("b")), 2u);
    EXPECT_TRUE(close_session(engine, 1));
    EXPECT_EQ(add_session(engine, named("c")), 3u);

    EXPECT_EQ(find_session(engine, 1), nullptr);
    // An ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(find_session(engine, 3), nullptr);
    EXPECT_EQ(find_session(engine, 3)->file_name, "c");
    // 0 is the id of a session not yet added, and the first id given is 1, so 0 finds nothing.
    EXPECT_EQ(find_session(engine, 0), nullptr);
    ASSERT_EQ(engine.sessions.size(), 2u);
    EXPECT_EQ(engine.sessions[0].file_name, "b");  // order of the others kept

    // Closing the same id again must report failure and leave both the list and last_id alone.
    EXPECT_FALSE(close_session(engine, 1));
    EXPECT_EQ(engine.sessions.size(), 2u);
    EXPECT_EQ(engine.last_id, 3u);
}

TEST(Engine, RenderWorkerCounts) {
    struct Case {
        unsigned processors;
        std::uint64_t workers;
    };
    // Covers both special cases (0 and 1), the smallest count that leaves a processor free (2),
    // the last one below the cap's effect (8) and one beyond it (16, still 7 workers).
    for (const Case c : {Case{0, 3}, Case{1, 1}, Case{2, 1}, Case{4, 3}, Case{8, 7}, Case{16, 7}}) {
        EXPECT_EQ(render_worker_count(c.processors), c.workers) << c.processors;
    }
}

TEST(EngineError, Texts) {
    using Kind = EngineError::Kind;
    struct Case {
        EngineError error;
        const char* text;
    };
    // Covers each kind with its own wording, Other with and without a context, and three of the
    // kinds that return their text unchanged: Organize, Invalid and Message.
    const Case cases[] = {
        {EngineError::of(Kind::NoSuchDocument), "no such document"},
        {EngineError::with_text(Kind::NotEditable, "not a PDF file (no %PDF- header)"),
         "this document can't be edited: not a PDF file (no %PDF- header)"},
        {EngineError::with_text(Kind::NotPermitted, "adding comments"),
         "the document's security settings don't allow adding comments; open it with the owner "
         "password to make this change"},
        {EngineError::with_text(Kind::Organize, "page 9 does not exist"), "page 9 does not exist"},
        {EngineError::with_text(Kind::Invalid, "the zoom is out of range"),
         "the zoom is out of range"},
        {EngineError::of(Kind::WrongPassword), "the password is incorrect"},
        {EngineError::other("saving", "disk full"), "saving: disk full"},
        {EngineError::other(std::nullopt, "disk full"), "disk full"},
        {EngineError::with_text(Kind::WriteFailed, "x"),
         "the edited document could not be written: x"},
        {EngineError::with_text(Kind::ReopenFailed, "y"),
         "the edited document could not be reopened: y"},
        {EngineError::with_text(Kind::CouldNotUse, "that file"), "couldn't use that file"},
        {EngineError::of(Kind::NothingToUndo), "nothing to undo"},
        {EngineError::of(Kind::NothingToRedo), "nothing to redo"},
        {EngineError::of(Kind::Cancelled), "cancelled"},
        {EngineError::with_text(Kind::SignedRefusal, "Reducing the file size"),
         "Reducing the file size isn't possible in a signed document: it would rewrite the file "
         "and invalidate the signatures"},
        {EngineError::of(Kind::SignedRewrite),
         "this document is signed: rewriting it would invalidate its signatures (save it "
         "incrementally instead)"},
        {EngineError::with_text(Kind::Message, "as it is"), "as it is"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine_error_text(c.error), c.text);
}

// The repeated "a" is dropped even within a single call, so two notes are held before the loop.
// That leaves room for 48 more, "note 0" to "note 47"; the remaining 12 are refused without
// pushing out older ones.
TEST(Notes, AddedOnceAndOnlyWhileFewerThanFifty) {
    std::vector<std::string> notes;
    add_notes(notes, {"a", "b", "a"});
    EXPECT_EQ(notes, (std::vector<std::string>{"a", "b"}));
    for (int i = 0; i < 60; ++i) add_notes(notes, {"note " + std::to_string(i)});
    ASSERT_EQ(notes.size(), 50u);
    EXPECT_EQ(notes.back(), "note 47");
    // A note already present does not change a full list either.
    add_notes(notes, {"a"});
    EXPECT_EQ(notes.size(), 50u);
}

TEST(ScriptEffects, AppendedListByList) {
    using Request = ScriptRequest;
    // The lists stand in the order messages, console lines, requests, errors. One starts out
    // empty, so appending to an empty list is checked along with appending to a filled one.
    ScriptEffects into{{"alert"}, {}, {{Request::Print{}}}, {"n1"}};
    append_script_requests(into,
                           ScriptEffects{{"alert 2"}, {"line"}, {{Request::GoToPage{3}}}, {"n2"}});
    EXPECT_EQ(into.messages, (std::vector<std::string>{"alert", "alert 2"}));
    EXPECT_EQ(into.console_lines, (std::vector<std::string>{"line"}));
    EXPECT_EQ(into.requests, (std::vector<Request>{{Request::Print{}}, {Request::GoToPage{3}}}));
    EXPECT_EQ(into.errors, (std::vector<std::string>{"n1", "n2"}));
}

// A second session is present, so the requests have to be found by id. The first take returns
// them, the second gets empty lists, and an unknown id gives the same empty result, so a caller
// can't tell the two apart.
TEST(ScriptEffects, TakenOnceFromTheirSession) {
    Engine engine;
    Session session = named("form.pdf");
    session.script_requests = {{"alert"}, {"line"}, {}, {"note"}};
    const DocumentId id = add_session(engine, std::move(session));
    add_session(engine, named("other.pdf"));
    EXPECT_EQ(take_script_requests(engine, id), (ScriptEffects{{"alert"}, {"line"}, {}, {"note"}}));
    EXPECT_EQ(find_session(engine, id)->script_requests, ScriptEffects{}) << "taken, not copied";
    EXPECT_EQ(take_script_requests(engine, id), ScriptEffects{});
    EXPECT_EQ(take_script_requests(engine, 99), ScriptEffects{}) << "no such document";
}

// The choice is made for the whole string: one byte sequence that is not valid UTF-8 sends every
// byte through PDFDocEncoding. So 0x18 stays a control character before "z", but becomes a breve
// before 0xFF, a byte UTF-8 never uses.
TEST(DecodePdfText, Utf8OrPdfDocEncoding) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The literals are split before "A" because a hex escape takes in every hex digit that
    // follows, and "A" is one. In the last case 0xAD is a UTF-8 continuation byte with no lead
    // byte, so the string is read as PDFDocEncoding, where 0x7F still comes out unchanged.
    const Case cases[] = {
        {"plain", "plain"},
        {"gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F"},              // valid UTF-8 stays
        {"\x80\x9F\xA0", "\xE2\x80\xA2\xEF\xBF\xBD\xE2\x82\xAC"},  // bullet, U+FFFD, euro
        {"\x18z", "\x18z"},                                        // valid UTF-8: as it is
        {"\x18\xFF", "\xCB\x98\xC3\xBF"},                          // breve, y with diaeresis
        {"\xFE\xFF"
         "A",
         "\xC3\xBE\xC3\xBF"
         "A"},  // no byte-order mark meaning
        {"\x7F\xAD\xE9", "\x7F\xC2\xAD\xC3\xA9"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_pdf_text(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace ts::engine
