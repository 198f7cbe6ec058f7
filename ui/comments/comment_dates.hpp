#pragma once
// Comment dates as the user reads them: the date of a PDF date text
// ("D:20261229091332Z") in the user's date pattern and language, and its
// time of day as written.
#include <string>
#include <string_view>

#include "engine/date_formats.hpp"
#include "engine/engine.hpp"

namespace ts::ui {

struct CommentDateStyle {
    std::string_view pattern = engine::kDefaultDateFormat;
    const engine::DateLanguage* language = nullptr;  // none: English
};

// The engine's date pattern and language, else the interface language.
CommentDateStyle comment_date_style(const engine::Engine& engine);

// "D:20261229091332Z" in "d.m.yyyy" gives "29.12.2026 09:13"; a date without
// its time gives the date alone; a text that is no PDF date (month or day
// out of range included) comes back unchanged.
std::string comment_date_text(std::string_view pdf_date, const CommentDateStyle& style);

}  // namespace ts::ui
