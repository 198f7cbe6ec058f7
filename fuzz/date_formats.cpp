// Random text as a date pattern: checked, split into tokens and written in
// every date language; and as a Fill & Sign text and a form-script path.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/date_formats.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace engine = ts::engine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)engine::parse_date_format(text);
    (void)engine::tokenize_date_format(text);
    for (const engine::DateLanguage& language : engine::date_languages()) {
        (void)engine::format_date(text, {2026, 12, 16}, language);
    }
    (void)engine::format_date(text, {-40000, 0, 99}, engine::date_languages()[0]);
    (void)engine::check_western_text(text);
    (void)engine::strip_som_indexes(text);
    (void)engine::match_date_language(text);
    return 0;
}
