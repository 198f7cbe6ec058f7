#pragma once
// A comment's entries as its drawing and its style read them: a value stored
// as an indirect object counts as if it stood in place.
#include "cos/document.hpp"

namespace ts::annot {

// A copy of `comment` whose entries that are references hold the objects they
// name, and so one level down in the border, border-effect and
// appearance-characteristics dictionaries (/BS /W 4 0 R). Entries that link to
// other objects by nature (/P, /Popup, /IRT, /Parent, /AP, a picture stamp's
// /TSPicture) and references to
// streams stay references.
// For reading only: a stored comment keeps its own references.
cos::Dictionary resolved_entries(const cos::Document& document, const cos::Dictionary& comment);

}  // namespace ts::annot
