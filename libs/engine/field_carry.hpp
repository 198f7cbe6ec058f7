#pragma once
// Whether the form field views read from one state of a document still hold
// for another state of it, so a refresh after an edit need not walk a form
// of many fields again.
#include "cos/document.hpp"

namespace ts::engine {

// Past this many differing objects the views are simply read again.
inline constexpr std::size_t kMaxComparedChanges = 64;

// True when `now` and `read_from` are states of one loaded file and every
// object that differs between them differs only in entries no field reader
// looks at (a page's /Rotate); false when unsure.
bool field_reads_unchanged(const cos::Document& read_from, const cos::Document& now);

}  // namespace ts::engine
