#pragma once
// The Redact pane's footer: how many redaction marks the document holds,
// and "Redact all" and "Clear all", which choose "redact.apply" and
// "redact.clear".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

struct ThemePalette;

// "1 mark", "{n} marks" in plain digits; none for 0.
std::optional<std::string> mark_count_text(std::uint64_t marks);

void show_redaction_marks_footer(std::uint64_t marks, const ThemePalette& palette,
                                 std::optional<std::string_view>& chosen);
// The two buttons from the right edge, "Redact all" outermost; disabled
// without marks.
void redaction_footer_buttons(std::uint64_t marks, std::optional<std::string_view>& chosen);
// Each true when clicked while enabled.
bool clear_all_button(bool enabled);
bool redact_all_button(bool enabled);

}  // namespace ts::ui
