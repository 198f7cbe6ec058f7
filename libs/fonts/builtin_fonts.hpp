#pragma once
// The two font programs compiled into the system from Debian's font packages:
// the handwriting-style signature font (Dancing Script Regular, from
// fonts-dancingscript) and the fallback font (Inter Regular, from
// fonts-inter), both under the SIL Open Font License.
#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

FontProgram signature_font_program();
FontProgram fallback_font_program();

}  // namespace ts::fonts
