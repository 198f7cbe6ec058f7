#include "ui/standins/redaction.hpp"

#include <nlohmann/json.hpp>

namespace ts::ui {

std::optional<RedactPrefs> read_redact_prefs(const JsonValue& value) {
    if (!value.as_object()) return std::nullopt;
    return RedactPrefs{value};
}

nlohmann::json write_redact_prefs(const RedactPrefs& prefs) {
    return prefs.stored ? to_nlohmann(*prefs.stored) : nlohmann::json::object();
}

engine::DocumentEdit redaction_marks_edit(std::uint64_t page, std::vector<annot::Quad> quads,
                                          std::string_view author) {
    annot::kinds::RedactionMark area;
    area.quads = std::move(quads);
    annot::NewComment mark;
    mark.author = std::string(author);
    mark.page = page;
    mark.kind = std::move(area);
    return engine::edits::AddComment{std::move(mark)};
}

}  // namespace ts::ui
