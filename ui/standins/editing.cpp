#include "ui/standins/editing.hpp"

namespace ts::ui {

std::optional<edit::TextFormat> format_text_panel(const edit::TextFormat&, Color32) {
    return std::nullopt;
}

}  // namespace ts::ui
