#pragma once
// The built-in faces that draw what the standard fonts cannot, in the order
// a character tries them: Inter, then Noto Sans Arabic and Noto Sans Hebrew.
#include <vector>

#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

// The programs the build carries, in that order.
std::vector<FontProgram> fallback_face_programs();

}  // namespace ts::fonts
