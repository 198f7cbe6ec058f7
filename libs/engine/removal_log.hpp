#pragma once
// What the edits that remove content took out or refused, logged at info
// with the file's name, as their notices tell the user.
#include <span>
#include <string_view>

#include "preflight/pdfa_fixup.hpp"
#include "redact/hidden_info_kind.hpp"
#include "redact/redaction_context.hpp"

namespace ts::engine {

void log_redactions_applied(std::string_view file_name, const redact::RedactionReport& report);
void log_hidden_information_removed(std::string_view file_name,
                                    std::span<const redact::HiddenInfoCount> removed);
void log_pdfa_conversion(std::string_view file_name, const preflight::PdfaFixupResult& result);
// `what` is the edit's label, `reason` the refusal the user is shown.
void log_refusal(std::string_view file_name, std::string_view what, std::string_view reason);

}  // namespace ts::engine
