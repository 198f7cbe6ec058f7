/*
 * Cuts text at whole UTF-8 characters, both as a plain function and as the edit callback of a text
 * field.
 */
#include "ui/settings/text_trim.hpp"

#include <imgui.h>

#include "base/utf8.hpp"

namespace ts::ui {

std::string_view first_characters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) base::next_code_point(text, at);
    return text.substr(0, at);
}

int cut_to_character_limit(ImGuiInputTextCallbackData* data) {
    const auto max_chars = *static_cast<const std::size_t*>(data->UserData);
    const std::string_view text(data->Buf, static_cast<std::size_t>(data->BufTextLen));
    // The limit counts characters but ImGui's positions are bytes: for "é12" and a limit of 2,
    // keep is 3.
    const std::size_t keep = first_characters(text, max_chars).size();
    if (keep < text.size()) {
        data->DeleteChars(static_cast<int>(keep), static_cast<int>(text.size() - keep));
    }
    return 0;
}

}  // namespace ts::ui
