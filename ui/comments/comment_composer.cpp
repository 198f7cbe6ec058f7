#include "ui/comments/comment_composer.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <array>
#include <string>
#include <utility>

#include "base/white_space.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/named_keys.hpp"

namespace ts::ui {

namespace {

constexpr std::array<std::string_view, 6> kTitles = {
    "Sticky note", "Text box", "Callout", "Inserted text", "Replacement text", "Edit comment"};
constexpr float kTextWidth = 280.0f;
constexpr float kTextHeight = 72.0f;

void close_request(CommentLayerState& state) {
    state.text_request.reset();
    state.replace_quads.clear();
}

}  // namespace

std::string_view composer_title(CommentTextKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return kTitles[index < kTitles.size() ? index : 0];
}

engine::DocumentEdit replacement_edit(const CommentTextRequest& request,
                                      std::vector<annot::Quad> quads,
                                      const CommentToolState& tools) {
    const ToolStyle look = tool_style(tools, CommentKind::ReplaceText);
    const engine::CommentStyle style{look.color, look.opacity, look.width};
    engine::edits::ReplaceText edit;
    edit.strike_style = style;
    edit.caret_style = style;
    edit.quads = std::move(quads);
    edit.new_text = request.text;
    edit.author = tools.author;
    edit.page = request.page;
    return edit;
}

void comment_composer(ComposerInputs in) {
    CommentLayerState& state = in.state;
    if (!state.text_request || !state.text_request->editor_open ||
        state.text_request->kind != CommentTextKind::Replacement)
        return;
    CommentTextRequest& request = *state.text_request;
    if (in.anchor) ImGui::SetNextWindowPos({in.anchor->x, in.anchor->y}, ImGuiCond_Appearing);
    const std::string title = std::string(tr(composer_title(request.kind))) + kComposerId;
    bool open = true;
    const bool shown =
        ImGui::Begin(title.c_str(), &open,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoSavedSettings);
    bool confirmed = false;
    if (shown) {
        if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
        ImGui::InputTextMultiline("##composer-text", &request.text, {kTextWidth, kTextHeight});
        const bool typed = !base::trim_white_space(request.text).empty();
        ImGui::BeginDisabled(!typed);
        confirmed = ImGui::Button(std::string(tr("OK")).c_str());
        ImGui::EndDisabled();
        ImGui::SameLine();
        if (ImGui::Button(std::string(tr("Cancel")).c_str())) open = false;
        if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
            named_key_pressed(ImGuiKey_Escape))
            open = false;
    }
    ImGui::End();
    if (confirmed) {
        in.pending_edit = replacement_edit(request, std::move(state.replace_quads), in.tools);
        close_request(state);
    } else if (!open) {
        close_request(state);
    }
}

}  // namespace ts::ui
