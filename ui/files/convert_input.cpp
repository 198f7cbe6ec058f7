#include "ui/app/convert_input.hpp"

#include "create/input_kind.hpp"
#include "ui/app/app.hpp"
#include "ui/app/new_documents.hpp"

namespace ts::ui {

std::optional<std::expected<bool, std::string>> convert_when_not_pdf(App& app,
                                                                     const std::string& name,
                                                                     const cos::SharedBytes& bytes,
                                                                     OpenEnd end) {
    const create::InputKind kind =
        bytes ? create::classify_input_file(name, *bytes) : create::InputKind::Unknown;
    if (kind != create::InputKind::Image && kind != create::InputKind::Text) return std::nullopt;
    return open_file_converting_to_pdf(app, app.documents.engine, name, bytes, std::move(end));
}

}  // namespace ts::ui
