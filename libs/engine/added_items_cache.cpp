/*
 * Fills the session's listing from its document, or clears it when there is none, so that no
 * listing from an earlier document is left behind.
 */
#include "engine/added_items_cache.hpp"

namespace ts::engine {

void refresh_added_items(Session& session) {
    if (!session.document) {
        session.added_items_cache.reset();
        return;
    }
    session.added_items_cache = edit::list_added_items(*session.document);
}

}  // namespace ts::engine
