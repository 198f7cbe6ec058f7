/*
 * Lists the general fallback program first, then each script font that is available, so the result
 * holds one to three programs.
 */
#include "fonts/fallback_faces.hpp"

#include "fonts/builtin_fonts.hpp"
#include "fonts/script_fonts.hpp"

namespace ts::fonts {

std::vector<FontProgram> fallback_face_programs() {
    std::vector<FontProgram> programs = {fallback_font_program()};
    for (ScriptFont script : {ScriptFont::Arabic, ScriptFont::Hebrew}) {
        if (std::optional<FontProgram> font = builtin_script_font(script))
            programs.push_back(*font);
    }
    return programs;
}

}  // namespace ts::fonts
