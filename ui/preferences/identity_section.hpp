#pragma once
// The last sections of the Preferences dialog: the name on new comments,
// the Fill & Sign options, the format and language of Fill & Sign dates,
// and the JavaScript box, which only tells that document scripts stay off.
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

inline constexpr std::size_t kMaxAuthorFieldCharacters = 200;
inline constexpr std::size_t kMaxDatePatternCharacters = 64;

// The date language the dialog writes with: the engine's, else the
// interface language's code.
std::string_view dialog_date_language(const engine::Engine& engine);

// The Pattern field's step: `text` is what the field holds after this
// frame's edit (`edited` when it changed), `focused` whether it keeps the
// keyboard focus. An edited text goes to the engine (which keeps its format
// when the text does not parse) and becomes the draft; an unfocused text
// that parses ends the draft.
void pattern_field_step(engine::Engine& engine, std::optional<std::string>& draft,
                        const std::string& text, bool edited, bool focused);

// What the Pattern field shows: the draft, else the engine's format.
std::string pattern_field_text(const engine::Engine& engine,
                               const std::optional<std::string>& draft);

// The characters of today's date, in the engine's format and the dialog's
// date language, that Fill & Sign cannot write (each once); empty when all
// fit or the date cannot be written.
std::string unwritable_date_characters(const engine::Engine& engine);

// A preset picked from the list: stored, and the typed draft dropped; an
// error changes nothing.
bool pick_date_preset(engine::Engine& engine, std::optional<std::string>& draft,
                      std::string_view pattern);

void identity_section(CommentToolState& comment_tools, const ThemePalette& palette);
void fill_sign_section(UserSettings& user_settings, const ThemePalette& palette);
void date_format_section(engine::Engine& engine, std::optional<std::string>& draft,
                         const ThemePalette& palette);
void javascript_section(const ThemePalette& palette);

}  // namespace ts::ui
