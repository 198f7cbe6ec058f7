#pragma once
// Reading a value that may be a reference without copying a direct one.
#include "cos/document.hpp"

namespace ts::cos {

// `object` itself, or the object a Reference names (kept alive by `held`):
// a direct value is read in place, not copied as resolve_object copies it.
const Object& resolve_in_place(const Document& document, const Object& object, SharedObject& held);

}  // namespace ts::cos
