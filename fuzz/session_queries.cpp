// Random bytes opened as a document, then every interface query that reads
// the document asked of the session.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/command_availability.hpp"
#include "engine/comment_summary.hpp"
#include "engine/open_session.hpp"
#include "engine/session_queries.hpp"

// Results of the queries are dropped, so a run can fail only inside a call, not on a wrong answer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace engine = ts::engine;
    const auto bytes = ts::cos::share_bytes(ts::cos::Bytes(data, data + size));
    auto session =
        engine::open_session(engine::OpenContext{}, "fuzz.pdf", std::nullopt, bytes, std::nullopt);
    if (!session) return 0;
    // Must equal the id handed to command_enabled below, and is set before the session moves into
    // the list.
    session->id = 1;
    (void)engine::document_title(*session);
    (void)engine::encryption_info(*session);
    (void)engine::page_boxes(*session);
    (void)engine::accessibility_fix_edit(*session, 5, std::nullopt);
    (void)engine::accessibility_fix_edit(*session, 4, "en");
    (void)engine::page_move_delta(*session, 0, 3, 4);
    (void)engine::cached_text_regions(*session, 0);
    // A session may hold no document, and comments can be read only from one.
    if (session->document) {
        const auto comments = engine::read_comments_for_display(*session->document);
        (void)engine::comment_summary_text("fuzz.pdf", comments,
                                           engine::CommentSummaryOrder::Page);
    }
    std::vector<engine::Session> sessions;
    // This moves the session's contents away, so every query on it has to come earlier.
    sessions.push_back(std::move(*session));
    // Casts 0 to 20 to requirements; one numbered 21 or higher would not be reached.
    for (int byte = 0; byte < 21; ++byte) {
        const engine::CommandRow row{"edit.undo", "Undo", std::nullopt,
                                     static_cast<engine::CommandRequirement>(byte)};
        (void)engine::command_enabled(row, sessions, 1);
    }
    return 0;
}
