/*
 * Checks the layout of the document key and that a change of edit count, edited text or document
 * changes it. The tests use empty sessions in a local engine and compare whole key strings.
 */
#include "ui/comments/document_text_key.hpp"

#include <gtest/gtest.h>

#include "base/temporary_name.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/editing_tab_record.hpp"

namespace ts::ui {
namespace {

// Hashes the bytes just as given, so a caller adds the 0xFF end byte itself. A failed hash throws
// in value() instead of turning into 0.
std::uint64_t hash_of(const std::string& bytes) {
    return base::siphash13_bytes(
               {0, 0}, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        .value();
}

TEST(DocumentCacheKey, IdEditCountAndTheEditedTextsHash) {
    engine::Engine engine;
    const auto id = engine::add_session(engine, engine::Session{});
    DocumentTab tab = new_tab(id, {}, {});
    engine::Session& session = *engine::find_session(engine, id);
    session.edit_count = 7;
    // The expected hash of no input is computed here, which checks the constant that the key code
    // uses when no text is open.
    EXPECT_EQ(document_cache_key(session, tab),
              std::to_string(id) + ":7:" + std::to_string(hash_of("")))
        << "no text object: the hash of no input";
    tool_record<EditingTabRecord>(tab).text_edit = TextEditSession{};
    tool_record<EditingTabRecord>(tab).text_edit->text = "Heading";
    EXPECT_EQ(document_cache_key(session, tab),
              std::to_string(id) + ":7:" + std::to_string(hash_of("Heading\xff")));
}

TEST(DocumentCacheKey, EveryChangeOfTheContentGivesAnotherKey) {
    engine::Engine engine;
    const auto id = engine::add_session(engine, engine::Session{});
    const auto other = engine::add_session(engine, engine::Session{});
    DocumentTab tab = new_tab(id, {}, {});
    engine::Session& session = *engine::find_session(engine, id);
    const std::string first = document_cache_key(session, tab);
    session.edit_count += 1;
    const std::string edited = document_cache_key(session, tab);
    EXPECT_NE(edited, first) << "an applied edit";
    // An open editor with empty text still hashes one 0xFF byte, so it differs from no open
    // editor.
    tool_record<EditingTabRecord>(tab).text_edit = TextEditSession{};
    const std::string empty_text = document_cache_key(session, tab);
    EXPECT_NE(empty_text, edited) << "an open but empty text object hashes its end byte";
    tool_record<EditingTabRecord>(tab).text_edit->text = "changed";
    EXPECT_NE(document_cache_key(session, tab), empty_text);
    // The other session has the same initial edit count and no open text, as in the first key, so
    // only the document id can tell them apart.
    const DocumentTab other_tab = new_tab(other, {}, {});
    EXPECT_NE(document_cache_key(*engine::find_session(engine, other), other_tab), first);
    EXPECT_EQ(document_cache_key(session, tab), document_cache_key(session, tab));
}

}  // namespace
}  // namespace ts::ui
