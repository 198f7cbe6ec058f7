#pragma once
// The order of the modal prompts drawn in one frame: each in its own
// window, so that several can show at once; the last one drawn is the
// top-most and alone takes Escape. Also the update window, one of them.
#include <cstdint>
#include <optional>

namespace ts::ui {

class ShellContext;
struct Documents;
struct NoticeState;
struct Requests;
struct Updates;

// The prompts in drawing order.
enum class PromptStep : std::uint8_t {
    Password,
    Save,
    Link,
    LinkedPdf,
    FullScreen,
    Updates,
    Dialog,
    Unlock
};

// The last pending prompt, which is drawn last and so stands in front.
std::optional<PromptStep> top_most_prompt(const Requests& requests, const Documents& documents,
                                          const Updates& updates);

// The update card in its window while it is shown, and its answer.
void show_update_window(Updates& updates, NoticeState& notice, ShellContext& context,
                        bool top_most);

}  // namespace ts::ui
