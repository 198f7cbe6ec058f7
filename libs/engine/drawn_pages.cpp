/*
 * Falls back to the file bytes when the render source is null or holds no bytes.
 */
#include "engine/drawn_pages.hpp"

namespace ts::engine {

const cos::SharedBytes& drawn_bytes(const Session& session) {
    return session.render_source && !session.render_source->empty() ? session.render_source
                                                                    : session.file_bytes;
}

}  // namespace ts::engine
