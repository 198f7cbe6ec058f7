/*
 * Carries a signature or initials from capture to use on a page. The capture state lives in
 * app.fill_sign across frames: opening fills it, the dialog body edits it and acts on the answers,
 * and applying moves it out, saves its graphic in the user settings and selects the matching tool.
 * Picked and dropped pictures end in the same import call. A page click closes the circle, since
 * placing an item can ask for the capture to be opened.
 */
#include "ui/app/signature_dialog.hpp"

#include "base/log.hpp"
#include "engine/date_formats.hpp"
#include "ui/app/app.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/fill_sign/fill_sign_placement.hpp"
#include "ui/fill_sign/signature_capture_dialog.hpp"
#include "ui/fill_sign/signature_import.hpp"
#include "ui/forms/tool_commands.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

void pick_signature_picture(App& app) {
    // Built now and captured by value, so the callback doesn't rely on the capture still being
    // there. The capture must be set, as it is dereferenced here.
    const SignaturePick pick =
        signature_pick_for(*app.fill_sign.capture, app.requests.dialog_changes);
    pick_signature_image(app.transfers, app.notice, app.gui_context, pick,
                         [pick](App& app, const std::vector<std::string>& paths) {
                             signature_picture_picked(pick, app.requests, app.fill_sign, paths,
                                                      app.gui_context);
                         });
}

}  // namespace

void open_signature_capture(App& app, bool initials, const std::optional<SignGraphic>& saved) {
    open_capture_state(app.fill_sign,
                       saved ? capture_from_saved_graphic(initials, *saved)
                             : typed_signature_from_name(initials, app.comment_tools.author));
    base::logf(base::LogLevel::debug, "tessolan::fill_sign", "{} the {} on tab {}",
               saved ? "changing" : "creating", initials ? "initials" : "signature",
               static_cast<int>(app.fill_sign.capture->tab));
    // The state is filled before the dialog is requested, because signature_dialog asks to close
    // when it finds no capture.
    app.requests.dialog = DialogKind{Dialog::Signature, 0};
}

void apply_signature_capture(App& app) {
    if (!app.fill_sign.capture) return;
    SignatureCaptureState state = std::move(*app.fill_sign.capture);
    app.fill_sign.capture.reset();
    // Comes before the early return, so the scan is retired even when the capture yields no
    // graphic.
    retire_signature_scan(state, app.fill_sign.retired_scans);
    std::optional<SignGraphic> graphic = captured_signature_graphic(state);
    // The capture is already gone here. Settings, tool and notice stay as they were, and the
    // dialog still closes because its answer was "apply".
    if (!graphic) return;
    (state.initials ? app.user_settings.initials : app.user_settings.signature) =
        std::move(*graphic);
    app.workspace.page_tool = PageTool{PageToolKind::FillSign,
                                       state.initials ? kFillSignInitials : kFillSignSignature, 0};
    app.notice.notice.reset();
    base::logf(base::LogLevel::debug, "tessolan::fill_sign", "saved the {} graphic",
               state.initials ? "initials" : "signature");
}

bool take_signature_drop(App& app, const std::vector<std::string>& dropped) {
    const auto& capture = app.fill_sign.capture;
    // The capture is tested before its tab is read, as it can be empty while another dialog or
    // none is open.
    if (!app.requests.dialog || app.requests.dialog->kind != Dialog::Signature || !capture ||
        (capture->tab != SignatureCaptureTab::Image && capture->tab != SignatureCaptureTab::Scan))
        return false;
    signature_picture_picked(signature_pick_for(*capture, app.requests.dialog_changes),
                             app.requests, app.fill_sign, dropped, app.gui_context);
    return true;
}

void place_fill_sign_item(App& app, DocumentTab& tab, std::uint64_t page, PdfPoint at) {
    const PageTool tool = app.workspace.page_tool;
    // sub is an index into the command table and is also cast to a tool below, so it is bounded
    // before both uses.
    if (tool.kind != PageToolKind::FillSign || tool.sub >= kFillSignToolCommands.size()) return;
    const FillSignPlacementInputs inputs{app.user_settings.fill_text_size, app.comment_tools.author,
                                         &app.user_settings.signature, &app.user_settings.initials};
    // The date text is passed as a function, so the engine is asked for it only if the placement
    // calls it.
    const FillSignPlacementOutcome outcome =
        fill_sign_placement(tab, static_cast<FillSignTool>(tool.sub), page, at, inputs, [&app] {
            return engine::fill_sign_date_text(app.documents.engine, std::nullopt, std::nullopt);
        });
    // Pages count from 0 here and from 1 in the log: page 0 is logged as page 1.
    base::logf(base::LogLevel::debug, "tessolan::fill_sign", "{} clicked on page {}",
               kFillSignToolCommands[tool.sub], page + 1);
    if (outcome.notice) set_notice_text(app.notice, *outcome.notice);
    if (outcome.open_capture) open_signature_capture(app, outcome.initials, std::nullopt);
}

void signature_dialog(App& app, DialogOutcome& outcome, ShellContext& context) {
    FillSignState& fill_sign = app.fill_sign;
    poll_signature_picture_load(fill_sign, app.requests, app.notice, app.gui_context);
    if (!fill_sign.capture) {
        outcome.close_requested = true;
        return;
    }
    const SignatureCaptureAnswer answer = signature_capture_dialog_ui(
        *fill_sign.capture, fill_sign.dialog_cache, fill_sign.photo_cache, fill_sign.retired_scans,
        context, app.gui_context, theme_palette(context.imgui()));
    if (answer.pick_image) pick_signature_picture(app);
    // Applying empties fill_sign.capture, so nothing after this may read it. Closing is decided
    // from the answer alone, and picking an image keeps the dialog open.
    if (answer.apply) apply_signature_capture(app);
    outcome.close_requested = answer.apply || answer.cancel;
}

}  // namespace ts::ui
