#pragma once
// The assistant window and what it draws: the first row with the settings,
// the scope and the question, the Preview / Send / Cancel row, the hint and
// status lines, the Sources / Answer switch and the content area.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/local_ai/assistant_state.hpp"

namespace ts::ui {

class ShellContext;

// The window's identity: its title, translated, comes before the suffix.
inline constexpr const char* kAssistantWindowIdSuffix = "###tessolan-local-ai-window";
inline constexpr const char* kAssistantWindowId = "Ask local AI###tessolan-local-ai-window";
inline constexpr const char* kScopeComboId = "tessolan-local-ai-scope";
inline constexpr const char* kContentAreaId = "tessolan-ai-content";

// Takes the result of the request in flight (also while closed), draws the
// window when open and gives the scope whose content the host must gather.
std::optional<std::uint64_t> show_assistant_window(AssistantState& state, ShellContext& context,
                                                   const std::optional<std::string>& source_key,
                                                   std::span<const std::string_view> scopes);

void show_panel_body(AssistantState& state, ShellContext& context,
                     std::span<const std::string_view> scopes,
                     std::optional<std::uint64_t>& content_request);
void show_question_area(bool idle, std::span<const std::string_view> scopes, AssistantState& state);
void show_scope_picker(std::span<const std::string_view> scopes, AssistantState& state);
void show_content_area(AssistantState& state);

void status_row(bool ready, AssistantState& state, bool& settings_open, ShellContext& context);
void action_row(AssistantState& state, bool question_fits,
                std::optional<std::uint64_t>& content_request, bool ready_to_send,
                ShellContext& context);
void view_switch(const std::optional<local_ai::ChatAnswer>& answer, bool& show_answer);
void content_area(const AssistantState& state);

}  // namespace ts::ui
