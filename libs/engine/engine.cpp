/*
 * Keeps the list of open sessions and sizes and replaces their render pools. The id add_session
 * gives out is the key for finding, draining and closing a session, each by a linear search.
 * Sessions are stored by value in a vector, so a pointer from find_session must not be kept across
 * adding or closing one.
 */
#include "engine/engine.hpp"

#include <algorithm>
#include <thread>
#include <utility>

#include "renderpool/worker_thread.hpp"

namespace ts::engine {

Session* find_session(Engine& engine, DocumentId id) {
    for (Session& session : engine.sessions) {
        if (session.id == id) return &session;
    }
    return nullptr;
}

// Overwrites any id the session came with. Ids follow last_id, not the list's length, so closing a
// session does not free its id.
DocumentId add_session(Engine& engine, Session session) {
    engine.last_id += 1;
    session.id = engine.last_id;
    engine.sessions.push_back(std::move(session));
    return engine.last_id;
}

ScriptEffects take_script_requests(Engine& engine, DocumentId id) {
    Session* session = find_session(engine, id);
    return session ? std::exchange(session->script_requests, {}) : ScriptEffects{};
}

bool close_session(Engine& engine, DocumentId id) {
    const auto found = std::find_if(engine.sessions.begin(), engine.sessions.end(),
                                    [id](const Session& session) { return session.id == id; });
    if (found == engine.sessions.end()) return false;
    engine.sessions.erase(found);
    return true;
}

// Zero is handled first because subtracting 1 from it would wrap. The cap applies before the
// subtraction: 4 processors give 3 workers, 16 give 7.
std::uint64_t render_worker_count(unsigned processors) {
    if (processors == 0) return 3;
    if (processors == 1) return 1;
    return std::min<std::uint64_t>(processors, 8) - 1;
}

std::uint64_t render_worker_count() {
    // Asked once: the count is read from a system file, a cost each open
    // would otherwise pay again.
    static const unsigned processors = std::thread::hardware_concurrency();
    return render_worker_count(processors);
}

void start_idle_render_workers() { renderpool::make_idle_worker_threads(render_worker_count()); }

void restart_render_pool(Session& session) {
    // Set aside so that the new pool starts before the old one is released; a session without a
    // pool simply gets one.
    std::optional<renderpool::RenderPool> old = std::move(session.render_pool);
    session.render_pool = renderpool::start_render_pool(
        session.render_source, render_worker_count(), session.render_options, false);
    if (old) renderpool::release_render_pool(std::move(*old));
}

}  // namespace ts::engine
