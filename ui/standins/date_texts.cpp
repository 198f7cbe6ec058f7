#include "ui/standins/date_texts.hpp"

#include "engine/date_formats.hpp"

namespace ts::ui {

// The preview shows the pattern and language it is given, not the engine's
// stored ones, so an engine without stored choices serves.
std::expected<std::string, std::string> format_current_date(
    std::optional<std::string_view> pattern, std::optional<std::string_view> language) {
    return engine::format_current_date(engine::Engine{}, pattern, language);
}

}  // namespace ts::ui
