/*
 * Draws the console: the log at the top, the input box below it and a row of buttons. Input and
 * log both live in the dialogs' state, so what was typed and printed outlasts a frame. Run or
 * Ctrl+Enter hands the input and the log to the script runner.
 */
#include "ui/dialogs/js_console_dialog.hpp"

#include <imgui.h>

#include <array>

#include "ui/dialogs/dialogs.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/js_ui/script_requests.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/footer_button_row.hpp"
#include "ui/widgets/inset_frame.hpp"
#include "ui/widgets/multiline_box.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

const FontId kText{13.0f};
// Log lines use the monospaced font, which keeps columns in the output aligned.
const FontId kMono{13.0f, FontFamily::Monospace};

}  // namespace

void js_console_log_view(const std::vector<std::string>& lines, const ThemePalette& palette) {
    InsetFrame frame("js-console-log", palette, 220.0f, 160.0f);
    if (!frame.visible()) return;
    // The hint stands in for the output until the first line arrives, and returns after Clear.
    if (lines.empty()) {
        card_label(tr("Output appears here."), kText, palette.text_secondary);
        return;
    }
    for (const std::string& line : lines) card_label(line, kMono, palette.text_primary);
}

void js_console_body(const Documents& documents, Dialogs& dialogs, DialogFrame& frame,
                     const ThemePalette& palette) {
    card_text(tr("JavaScript Console"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(6.0f);
    card_text(tr("JavaScript is turned off (Preferences \xE2\x96\xB8 JavaScript)."), kText,
              palette.text_secondary);
    // Drawn before the input is run further down, so new output shows from the next frame on.
    js_console_log_view(dialogs.console_log, palette);
    vertical_gap(6.0f);
    const MultilineBox input =
        multiline_box("##js-console-input", dialogs.console_input, 4,
                      tr("JavaScript, e.g. getField(\"total\").value"), palette);
    vertical_gap(8.0f);
    constexpr std::array<std::string_view, 2> kFurther{"Close", "Clear"};
    // The result is compared with the source labels, not their translations, so the names here and
    // below must match exactly.
    const std::optional<std::string_view> clicked = footer_button_row("Run", kFurther);
    // A click on Run and Ctrl+Enter in one frame run the input once.
    if (input.ctrl_enter || clicked == "Run")
        run_js_console_input(documents, dialogs.console_input, dialogs.console_log);
    // Comes after the run: with Ctrl+Enter and a click on Clear in one frame, the input still runs
    // and the log ends up empty.
    if (clicked == "Clear") dialogs.console_log.clear();
    // Closing just raises the flag; neither the input nor the log is cleared here.
    if (clicked == "Close") frame.close_requested = true;
}

namespace {

void js_console_dialog(Dialogs& dialogs, const AreaScope& scope, DialogFrame& frame,
                       ShellContext& context) {
    js_console_body(scope.documents, dialogs, frame, theme_palette(context.imgui()));
}

// Has no hook before closing, since the console leaves nothing to confirm or apply.
constexpr DialogEntry<Dialogs> kJsConsoleDialogs[] = {
    {.kind = Dialog::JsConsole, .width = 640.0f, .draw = js_console_dialog},
};

}  // namespace

std::span<const DialogEntry<Dialogs>> js_console_dialogs() { return kJsConsoleDialogs; }

}  // namespace ts::ui
