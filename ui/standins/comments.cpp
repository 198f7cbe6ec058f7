#include "ui/standins/comments.hpp"

#include <cstdlib>

#include "base/utf8.hpp"

namespace ts::ui {

std::uint8_t detect_measurement_system() { return 2; }

std::string default_author_name() {
    for (const char* name : {"USER", "USERNAME", "LOGNAME"}) {
        const char* value = std::getenv(name);
        if (value && *value && base::is_valid_utf8(value)) return value;
    }
    return {};
}

}  // namespace ts::ui
