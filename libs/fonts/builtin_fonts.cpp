#include "fonts/builtin_fonts.hpp"

#include <cstddef>
#include <cstdint>

// Byte arrays generated at build time from the installed font files
// (cmake/embed_bytes.cmake).
namespace ts::fonts::embedded {
extern const std::uint8_t signature_font_data[];
extern const std::size_t signature_font_size;
extern const std::uint8_t fallback_font_data[];
extern const std::size_t fallback_font_size;
}  // namespace ts::fonts::embedded

namespace ts::fonts {

FontProgram signature_font_program() {
    return {embedded::signature_font_data, embedded::signature_font_size};
}

FontProgram fallback_font_program() {
    return {embedded::fallback_font_data, embedded::fallback_font_size};
}

}  // namespace ts::fonts
