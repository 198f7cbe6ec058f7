#pragma once
// What the tool commands prime before opening a dialog or a page tool.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/comments/header_footer_state.hpp"
#include "ui/settings/records.hpp"
#include "ui/standins/redaction.hpp"
#include "ui/widgets/page_range_row.hpp"

namespace ts::ui {

// The header, footer, watermark and background dialog: whether it updates,
// the header and footer state, and the pages it applies to.
struct MarksDialogState {
    HeaderFooterState header_footer;
    PageRangeChoice pages;
    bool update = false;
};

struct RedactPagesState {
    std::uint64_t first_page = 1;  // counted from 1
    std::uint64_t last_page = 1;
    bool current_page_choice = true;
};

struct ProtectDialogState {
    std::string open_password;
    std::string permissions_password;
    bool restrict_editing = false;
};

// The signature-capture dialog's graphic: typed text, or a saved one.
struct SignatureCapture {
    bool initials = false;
    std::string typed;
    std::optional<SignGraphic> saved;
};
// A typed signature of the name; initials take the first letter of each word.
SignatureCapture typed_signature_from_name(bool initials, std::string_view name);

struct ToolDialogStates {
    MarksDialogState marks;
    RedactPagesState redact_pages;
    std::optional<std::string> redact_search_result;  // "{n} match(es) marked for redaction."
    std::optional<RedactPrefs> redact_props;          // the Redaction properties' working copy
    ProtectDialogState protect;
    std::vector<std::string> document_scripts;
    std::optional<std::string> pdfa_report;
    std::optional<std::string> action_run;  // the Action Wizard's run under way
    std::string action_preset;              // the preset chosen last
    bool checker_shows_options = true;      // "Show this dialog when the Checker starts"
    std::optional<SignatureCapture> signature_capture;
    bool sign_certify = false;
};

}  // namespace ts::ui
