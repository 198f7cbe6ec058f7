/*
 * Refuses the import with a plain message and leaves the document unchanged.
 */
#include "engine/adapters/data_exchange.hpp"

namespace ts::engine {

std::expected<void, std::string> import_comments(cos::Document&, const cos::Bytes&) {
    return std::unexpected("importing comments is not available yet");
}

}  // namespace ts::engine
