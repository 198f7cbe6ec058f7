#pragma once
// The test-only language "qps", chosen with TESSOLAN_LANGUAGE=qps: every
// text is shown lengthened by 40 % with accented letters and wrapped in
// brackets, so a text cut by its widget or left untranslated is seen at a
// glance. Placeholders and escapes are kept as they are.
#include <string>
#include <string_view>

namespace ts::ui {

// True when TESSOLAN_LANGUAGE is "qps" (read once per process), or as a
// test set it.
bool pseudo_language_active();
// For tests that lay the interface out in the pseudo-language and back.
void set_pseudo_language_active(bool active);
// The pseudo form of a text, built by rule (pure).
std::string pseudo_translation(std::string_view source);
// The pseudo form kept for the rest of the process, for borrowed lookups.
std::string_view interned_pseudo_translation(std::string_view source);

}  // namespace ts::ui
