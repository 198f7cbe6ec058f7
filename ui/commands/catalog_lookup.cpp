#include "ui/commands/catalog_lookup.hpp"

#include "ui/i18n/translate.hpp"

namespace ts::ui {

// Until the engine's catalog is in place no tool is found.
bool catalog_has_command(const CommandEntry&) { return false; }

std::string catalog_availability_text(std::string_view) {
    return std::string(tr("is not available yet"));
}

}  // namespace ts::ui
