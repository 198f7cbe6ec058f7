/*
 * Sorts the files given to open by name and content, and turns images and text into a PDF that
 * opens in a new tab. convert_when_not_pdf() decides whether conversion applies at all and passes
 * such files on to open_file_converting_to_pdf(), which checks the kind again because it can also
 * be called directly.
 */
#include "ui/files/convert_input.hpp"

#include <utility>

#include "create/input_kind.hpp"
#include "engine/derived_documents.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/generated_document.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::optional<std::expected<bool, std::string>> convert_when_not_pdf(const AreaScope& scope,
                                                                     const std::string& name,
                                                                     const cos::SharedBytes& bytes,
                                                                     OpenEnd end) {
    // Null bytes count as Unknown, so they go back to the caller as none, not as an error.
    const create::InputKind kind =
        bytes ? create::classify_input_file(name, *bytes) : create::InputKind::Unknown;
    if (kind != create::InputKind::Image && kind != create::InputKind::Text) return std::nullopt;
    return open_file_converting_to_pdf(scope, scope.documents.engine, name, bytes, std::move(end));
}

std::expected<bool, std::string> open_file_converting_to_pdf(const AreaScope& scope,
                                                             engine::Engine& engine,
                                                             const std::string& name,
                                                             const cos::SharedBytes& bytes,
                                                             OpenEnd end) {
    if (!bytes) return false;
    const create::InputKind kind = create::classify_input_file(name, *bytes);
    if (kind != create::InputKind::Image && kind != create::InputKind::Text) return false;
    auto made = engine::load_file_as_pdf(engine, name, bytes);
    if (!made) return std::unexpected(made.error().message());
    // "notes.txt" opens as "notes.pdf". `end` is handed on only here, so it does not run through
    // this function when the result is false or an error.
    open_new_document_tab(scope, before_last_dot(name) + ".pdf", std::move(made->second),
                          std::move(end));
    return true;
}

std::string before_last_dot(std::string_view name) {
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".txt" gives an empty name.
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace ts::ui
