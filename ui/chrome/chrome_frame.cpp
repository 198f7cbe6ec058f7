/*
 * Tells the shell which window decorations to use when the choice changes, and draws the window's
 * own frame while that one is chosen.
 */
#include "ui/chrome/chrome_frame.hpp"

#include "ui/chrome/tab_actions.hpp"
#include "ui/chrome/window_frame.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

constexpr std::uint8_t kOwnFrame = 1;
constexpr std::uint8_t kSystemFrame = 2;

}  // namespace

void draw_window_frame(Chrome& chrome, NoticeState& notice, ShellContext& context) {
    // Comes before the early return so that it also runs without window controls.
    reap_chrome_work(chrome, notice);
    if (!chrome.window_controls) return;
    const std::uint8_t wanted = chrome.system_title_bar ? kSystemFrame : kOwnFrame;
    // Nothing applied yet is 0, which matches neither frame, so the first pass sends.
    if (chrome.decorations_applied != wanted) {
        context.send(command::SetDecorations{wanted == kSystemFrame});
        chrome.decorations_applied = wanted;
    }
    if (wanted == kOwnFrame) window_frame(context);
}

}  // namespace ts::ui
