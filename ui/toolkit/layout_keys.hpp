#pragma once
// Keys told apart by what they produce rather than where they sit, so that
// Ctrl+Plus works on layouts where "+" has its own key.
#include <cstdint>
#include <string_view>

namespace ts::ui {

enum class ViewKey : std::uint8_t {
    Plus,
    Equals,
    Minus,
    Digit0,
    Digit1,
    Digit2,
    LeftBracket,
    RightBracket,
    Other,
};

// The character the key produces on the current layout without modifiers
// ("" when unknown); glfwGetKeyName in the program.
using KeyCharacter = std::string_view (*)(int glfw_key);
std::string_view layout_key_character(int glfw_key);

// The logical key of a GLFW key code: the keypad keys by their code, the
// others by the produced character, falling back to the US key position
// when the layout gives none.
ViewKey view_key(int glfw_key, KeyCharacter character);

}  // namespace ts::ui
