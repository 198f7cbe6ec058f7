#pragma once
// The assistant's text styles and theme colours, and the character limit
// of its text fields (counted in characters, not bytes).
#include <imgui.h>

#include <cstddef>
#include <string_view>

namespace ts::ui {

void assistant_small_text(std::string_view text);
void assistant_coloured_text(ImU32 colour, std::string_view text);
ImU32 assistant_warning_colour();
ImU32 assistant_accent_colour();  // the selection stroke
ImU32 assistant_accent_fill();    // the selection background
ImU32 assistant_weak_text_colour();

// What an InputText edit callback needs to refuse characters past a limit:
// the text before the edit (the field's own buffer, which the toolkit
// updates only after the callback) and the limit.
struct CharacterLimit {
    const char* before = "";
    std::size_t limit = 0;
};

std::size_t count_characters(std::string_view text);
// The ImGuiInputTextFlags_CallbackEdit callback: removes the last inserted
// characters past the limit, so what was typed or pasted beyond it is not
// taken and the text already there stays.
int limit_inserted_characters(ImGuiInputTextCallbackData* data);

}  // namespace ts::ui
