#include "ui/standins/date_texts.hpp"

namespace ts::ui {

// Until the engine's date formatting exists every pattern gives one fixed
// date.
std::expected<std::string, std::string> format_current_date(std::optional<std::string_view>,
                                                            std::optional<std::string_view>) {
    return std::string("01.01.2026");
}

}  // namespace ts::ui
