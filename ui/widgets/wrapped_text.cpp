/*
 * Breaks text into lines for a given width, measures them and paints them one font size apart.
 * Wrapping comes first and yields ranges into the text, so painting needs the same text, font and
 * size again. The widget functions join both steps at the cursor and register the block as one
 * ImGui item.
 */
#include "ui/widgets/wrapped_text.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <unordered_map>

#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

// Transparent, together with std::equal_to<>, so a lookup by view builds no string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// Many more texts than one frame shows; past that the cache starts again.
constexpr std::size_t kCachedTexts = 4096;

// Break places depend on the text alone, so one entry serves any width or font. The reference
// survives growth of the map, but a later call may clear a full cache, so use it before asking for
// another text.
const std::vector<LineBreak>& cached_line_breaks(std::string_view text) {
    // ImGui runs on one thread per context; each thread keeps its own.
    thread_local std::unordered_map<std::string, std::vector<LineBreak>, TextHash, std::equal_to<>>
        texts;
    if (const auto found = texts.find(text); found != texts.end()) return found->second;
    if (texts.size() >= kCachedTexts) texts.clear();
    return texts.emplace(std::string(text), line_breaks(text)).first->second;
}

void draw_wrapped(std::string_view text, ImU32 colour) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImVec2 at(window->DC.CursorPos.x,
                    window->DC.CursorPos.y + window->DC.CurrLineTextBaseOffset);
    // A negative position means no wrapping to ImGui; 0 makes it wrap at the edge of the content
    // region instead.
    const float wrap_x = window->DC.TextWrapPos < 0.0f ? 0.0f : window->DC.TextWrapPos;
    const WrappedLines wrapped =
        wrap_text(text, ImGui::CalcWrapWidthForPos(window->DC.CursorPos, wrap_x));
    // Space is reserved before the clipping test, so text scrolled out of view still counts
    // towards the content height.
    ImGui::ItemSize(wrapped.size, 0.0f);
    if (!ImGui::ItemAdd(ImRect(at, ImVec2(at.x + wrapped.size.x, at.y + wrapped.size.y)), 0))
        return;
    paint_wrapped_text(window->DrawList, g.Font, g.FontSize, at, colour, text, wrapped);
    if (g.LogEnabled) ImGui::LogRenderedText(&at, text.data(), text.data() + text.size());
}

}  // namespace

namespace {

// A line as it is drawn: text that goes to ImGui as written is measured as
// it is, other text in its drawing form (shaped clusters, right-to-left
// runs turned), line by line.
float drawn_width(std::string_view line, bool as_written, ImFont* font, float font_size) {
    std::string storage;
    const std::string_view drawn = as_written ? line : text_for_imgui(line, storage);
    return font->CalcTextSizeA(font_size, FLT_MAX, 0.0f, drawn.data(), drawn.data() + drawn.size())
        .x;
}

}  // namespace

WrappedLines wrap_text(std::string_view text, float width, ImFont* font, float font_size) {
    const bool as_written = drawn_as_written(text);
    // Comes before measuring, since the widths are taken from the font's glyphs.
    if (as_written) add_glyphs(ImGui::GetCurrentContext(), text);
    const auto measure = [&](std::string_view piece) {
        return drawn_width(piece, as_written, font, font_size);
    };
    WrappedLines wrapped;
    wrapped.lines = lay_out_lines(text, cached_line_breaks(text), width, measure);
    float widest = 0.0f;
    for (const TextLine& line : wrapped.lines)
        widest = std::max(widest, measure(text.substr(line.begin, line.end - line.begin)));
    // The width is that of the widest drawn line, not the one asked for; three lines at size 13
    // are 39 high.
    wrapped.size = ImVec2(widest, font_size * static_cast<float>(wrapped.lines.size()));
    return wrapped;
}

WrappedLines wrap_text(std::string_view text, float width) {
    return wrap_text(text, width, ImGui::GetFont(), ImGui::GetFontSize());
}

ImVec2 wrapped_text_size(std::string_view text, float width) { return wrap_text(text, width).size; }

void paint_wrapped_text(ImDrawList* list, ImFont* font, float font_size, ImVec2 at, ImU32 colour,
                        std::string_view text, const WrappedLines& wrapped) {
    const ImVec4 clip = list->_ClipRectStack.empty() ? ImVec4(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX)
                                                     : list->_ClipRectStack.back();
    // Decided for the whole text, as in wrap_text, so each line is painted in the form it was
    // measured in.
    const bool as_written = drawn_as_written(text);
    float y = at.y;
    for (const TextLine& line : wrapped.lines) {
        // Lines outside the clip and empty ones are not drawn but still advance `y`. With a clip
        // top of 100 and size 20, a line at 80 is drawn and one at 79 is not.
        if (y + font_size >= clip.y && y <= clip.w && line.end > line.begin) {
            std::string storage;
            const std::string_view piece = text.substr(line.begin, line.end - line.begin);
            const std::string_view drawn = as_written ? piece : text_for_imgui(piece, storage);
            list->AddText(font, font_size, ImVec2(at.x, y), colour, drawn.data(),
                          drawn.data() + drawn.size());
        }
        y += font_size;
    }
}

void wrapped_text(std::string_view text) { draw_wrapped(text, ImGui::GetColorU32(ImGuiCol_Text)); }

void wrapped_text(std::string_view text, const ImVec4& colour) {
    draw_wrapped(text, ImGui::GetColorU32(colour));
}

}  // namespace ts::ui
