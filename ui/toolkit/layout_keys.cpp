/*
 * Maps a GLFW key code to a logical key by keypad code first, then by the character the layout
 * produces, and by position only when there is no character.
 */
#include "ui/toolkit/layout_keys.hpp"

#include <GLFW/glfw3.h>

#include <utility>

namespace ts::ui {

std::string_view layout_key_character(int glfw_key) {
    const char* name = glfwGetKeyName(glfw_key, 0);
    // The view points into GLFW's own string, so compare it at once rather than keep it; keys
    // without a printable name give null, hence the empty view.
    return name ? std::string_view(name) : std::string_view();
}

ViewKey view_key(int glfw_key, KeyCharacter character) {
    switch (glfw_key) {
        case GLFW_KEY_KP_ADD:
            return ViewKey::Plus;
        case GLFW_KEY_KP_SUBTRACT:
            return ViewKey::Minus;
        case GLFW_KEY_KP_EQUAL:
            return ViewKey::Equals;
        case GLFW_KEY_KP_0:
            return ViewKey::Digit0;
        case GLFW_KEY_KP_1:
            return ViewKey::Digit1;
        case GLFW_KEY_KP_2:
            return ViewKey::Digit2;
        default:
            break;
    }
    static constexpr std::pair<std::string_view, ViewKey> kCharacters[] = {
        {"+", ViewKey::Plus},        {"=", ViewKey::Equals},       {"-", ViewKey::Minus},
        {"0", ViewKey::Digit0},      {"1", ViewKey::Digit1},       {"2", ViewKey::Digit2},
        {"[", ViewKey::LeftBracket}, {"]", ViewKey::RightBracket},
    };
    static constexpr std::pair<int, ViewKey> kPositions[] = {
        {GLFW_KEY_EQUAL, ViewKey::Equals},
        {GLFW_KEY_MINUS, ViewKey::Minus},
        {GLFW_KEY_0, ViewKey::Digit0},
        {GLFW_KEY_1, ViewKey::Digit1},
        {GLFW_KEY_2, ViewKey::Digit2},
        {GLFW_KEY_LEFT_BRACKET, ViewKey::LeftBracket},
        {GLFW_KEY_RIGHT_BRACKET, ViewKey::RightBracket},
    };
    // A null `character` is allowed and leaves the decision to the positions.
    const std::string_view produced = character ? character(glfw_key) : std::string_view();
    if (!produced.empty()) {
        for (const auto& [text, key] : kCharacters)
            if (produced == text) return key;
        // A character outside the table must not fall through to the positions: on a German layout
        // GLFW_KEY_RIGHT_BRACKET produces "+" and is Plus, while GLFW_KEY_LEFT_BRACKET produces
        // "ü" and is Other, not LeftBracket.
        return ViewKey::Other;
    }
    for (const auto& [code, key] : kPositions)
        if (code == glfw_key) return key;
    return ViewKey::Other;
}

}  // namespace ts::ui
