/*
 * Answers false for any page, without reading the document or checking the index.
 */
#include "engine/adapters/print.hpp"

namespace ts::engine {

bool page_direction_vote(const cos::Document&, std::uint64_t) { return false; }

}  // namespace ts::engine
