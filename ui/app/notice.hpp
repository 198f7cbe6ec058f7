#pragma once
// The application's single notice (the toast's record): set and replaced
// here, shown for 3.5 seconds by the toast.
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_error.hpp"
#include "ui/i18n/placeholders.hpp"

namespace ts::ui {

struct App;

// Translates an English template, fills its placeholders, makes it the notice.
void set_status_message(App& app, std::string_view english_template,
                        const std::vector<PlaceholderValue>& values);
// Makes a finished text the notice.
void set_notice_text(App& app, std::string text);
// Makes an engine error's display text the notice (already in its words).
void set_notice_display(App& app, const engine::EngineError& error);

}  // namespace ts::ui
