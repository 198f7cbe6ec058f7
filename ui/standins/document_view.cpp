#include "ui/standins/document_view.hpp"

#include "ui/standins/docking.hpp"

namespace ts::ui {

std::optional<DocumentEdit> apply_text_format(const PendingTextEdit& edit) {
    if (edit.text.empty()) return std::nullopt;
    return DocumentEdit{"Add text"};
}

void document_view(App&, std::size_t) { draw_canvas_body(); }

void drive_page_rendering(App&, ShellContext&) {}

}  // namespace ts::ui
