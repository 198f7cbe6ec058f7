/*
 * Draws text in the theme's styles and colours, and keeps text fields within a character limit.
 * Colours are looked up from the current ImGui context at each call, so a context must be current.
 * The limiter runs inside the toolkit's edit callback and compares the text before and after the
 * edit to find what was inserted.
 */
#include "ui/local_ai/assistant_look.hpp"

#include <algorithm>
#include <string>

#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/sized_font.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx: é is C3 A9, and A9 is
// such a byte.
bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void text_in_font(FontId font, std::string_view text) {
    const SizedFont sized(font);
    wrapped_text(text);
}

}  // namespace

void assistant_small_text(std::string_view text) {
    text_in_font(toolkit_style(ImGui::GetCurrentContext()).text.small, text);
}

void assistant_coloured_text(ImU32 colour, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
}

ImU32 assistant_warning_colour() {
    return theme_palette(ImGui::GetCurrentContext()).dark ? IM_COL32(240, 184, 90, 255)
                                                          : IM_COL32(168, 92, 0, 255);
}

ImU32 assistant_accent_colour() {
    return to_imgui(theme_palette(ImGui::GetCurrentContext()).accent);
}

ImU32 assistant_accent_fill() {
    return to_imgui(theme_palette(ImGui::GetCurrentContext()).accent_bg);
}

ImU32 assistant_weak_text_colour() {
    return to_imgui(theme_palette(ImGui::GetCurrentContext()).text_muted);
}

std::size_t count_characters(std::string_view text) {
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return !continuation_byte(c); }));
}

int limit_inserted_characters(ImGuiInputTextCallbackData* data) {
    const auto* limit = static_cast<const CharacterLimit*>(data->UserData);
    const std::string_view now(data->Buf, static_cast<std::size_t>(data->BufTextLen));
    const std::size_t count = count_characters(now);
    if (!limit || count <= limit->limit) return 0;
    const std::string_view before(limit->before);
    // The inserted bytes lie between the common start and the common end.
    std::size_t start = 0;
    while (start < now.size() && start < before.size() && now[start] == before[start]) ++start;
    while (start > 0 && start < now.size() && continuation_byte(now[start])) --start;
    // The common end may not reach back past the common start, or repeated letters would count
    // twice: "aa" grown to "aaa" gives start 2 and tail 0, so the third a is the inserted one.
    std::size_t tail = 0;
    while (tail < now.size() - start && tail < before.size() - std::min(start, before.size()) &&
           now[now.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    std::size_t end = now.size() - tail;
    while (end < now.size() && continuation_byte(now[end])) ++end;
    std::size_t cut = end;
    // Whole characters are cut from the end of the insertion. With limit 3, "ab" edited to "aXYb"
    // gives start 1, end 3 and excess 1, so cut becomes 2 and Y goes, leaving "aXb".
    for (std::size_t excess = count - limit->limit; excess > 0 && cut > start; --excess) {
        --cut;
        while (cut > start && continuation_byte(now[cut])) --cut;
    }
    if (cut < end) data->DeleteChars(static_cast<int>(cut), static_cast<int>(end - cut));
    return 0;
}

}  // namespace ts::ui
