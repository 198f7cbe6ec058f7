#pragma once
// Pages written directly into a /Kids array have no object of their own, so
// nothing could be stored "under the page's number". Every writer of page
// objects first gives such pages an object and a reference in their parent.
#include <cstdint>
#include <span>
#include <vector>

#include "cos/page_tree.hpp"

namespace ts::edit {

// Every page dictionary written directly into a /Kids array becomes an
// object of its own (with /Parent naming its node), referenced from that
// array in its place. Pages keep their order; returns how many were moved.
std::size_t give_direct_pages_objects(cos::Document& document);

// The page list, with every chosen page (indices already checked) backed by
// an object of its own.
std::vector<cos::PageEntry> pages_for_writing(cos::Document& document,
                                              std::span<const std::uint64_t> chosen);

}  // namespace ts::edit
