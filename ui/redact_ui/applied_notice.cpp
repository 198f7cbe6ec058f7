/*
 * Builds the sentence shown after redaction marks are applied. It picks one of four translated
 * texts, by whether there is exactly one mark and whether anything was removed whole, and fills in
 * the count and the removed names.
 */
#include "ui/redact_ui/applied_notice.hpp"

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

std::string redactions_applied_notice(std::uint64_t marks,
                                      std::span<const std::string> removed_whole) {
    const std::string count = std::to_string(marks);
    if (removed_whole.empty()) {
        if (marks == 1)
            return std::string(
                tr("Applied 1 redaction mark. Save to remove the content from the file."));
        return fill_placeholders(
            tr("Applied {n} redaction marks. Save to remove the content from the file."),
            {{"n", count}});
    }
    // One named keeps the notice short however many there are.
    const std::uint64_t more = removed_whole.size() - 1;
    const std::string removed =
        removed_whole.size() == 1
            ? removed_whole.front()
            : fill_placeholders(plural(more, "{first}, and {n} more", "{first}, and {n} more"),
                                {{"first", removed_whole.front()}});
    const std::string_view text =
        marks == 1 ? tr("Applied 1 redaction mark, which took more than it covers: {removed}. "
                        "Save to remove the content from the file.")
                   : tr("Applied {n} redaction marks, which took more than they cover: "
                        "{removed}. Save to remove the content from the file.");
    return fill_placeholders(text, {{"n", count}, {"removed", removed}});
}

}  // namespace ts::ui
