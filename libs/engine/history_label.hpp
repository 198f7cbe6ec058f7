#pragma once
// The undo-step label of an edit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/document_edit.hpp"
#include "engine/session_records.hpp"

namespace ts::engine {

HistoryLabel history_label(const DocumentEdit& edit);

// The label of an AddComment edit by its comment's kind and first setting.
std::string_view annotation_history_label(const annot::NewComment& comment);

// The singular form for a count of 1, else the plural, as text and
// template; both must live as long as the program.
HistoryLabel count_label(std::string_view singular, std::string_view plural, std::uint64_t count);

// The template with the text from its first "{" to the first "}" after it
// replaced by the value; the value itself is never scanned.
std::string fill_history_placeholders(std::string_view template_text,
                                      const std::optional<std::string>& value);

}  // namespace ts::engine
