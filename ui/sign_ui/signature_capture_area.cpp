/*
 * Runs the signature capture dialog from opening to saving, and the page clicks that use its
 * result. Opening fills fill_sign.capture and then requests the dialog, which is drawn from that
 * capture in each frame. Pictures from the picker or from a drop both enter through
 * signature_picture_picked, tagged with the dialog they were meant for. Applying consumes the
 * capture, stores the graphic in the user settings and selects the matching tool. A page click
 * then places an item from those settings, or opens the dialog when the placement asks for it.
 */
#include "ui/sign_ui/signature_capture_area.hpp"

#include "base/log.hpp"
#include "engine/date_formats.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/fill_sign/fill_sign_placement.hpp"
#include "ui/fill_sign/signature_capture_dialog.hpp"
#include "ui/fill_sign/signature_import.hpp"
#include "ui/forms/form_tool_ids.hpp"
#include "ui/requests/requests.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

void pick_signature_picture(FillSignState& fill_sign, const AreaScope& scope) {
    // The pick is made before the picker opens and copied into the callback, so it carries the
    // dialog_changes value of the dialog that asked. The callback works on the scope it is given,
    // not on this one, but it holds fill_sign by reference, which must therefore outlive the
    // picker.
    const SignaturePick pick =
        signature_pick_for(*fill_sign.capture, scope.requests.dialog_changes);
    pick_signature_image(
        scope.transfers, scope.notice, scope.shell, pick,
        [&fill_sign, pick](const AreaScope& then, const std::vector<std::string>& paths) {
            signature_picture_picked(pick, then.requests, fill_sign, paths, then.shell);
        });
}

void signature_dialog(FillSignState& fill_sign, const AreaScope& scope, DialogFrame& frame,
                      ShellContext& context) {
    // Polling comes before the capture check, so a finished load is looked at even when the
    // capture has gone.
    poll_signature_picture_load(fill_sign, scope.requests, scope.notice, scope.shell);
    if (!fill_sign.capture) {
        frame.close_requested = true;
        return;
    }
    const SignatureCaptureAnswer answer = signature_capture_dialog_ui(
        *fill_sign.capture, fill_sign.dialog_cache, fill_sign.photo_cache, fill_sign.retired_scans,
        context, scope.shell, theme_palette(context.imgui()));
    if (answer.pick_image) pick_signature_picture(fill_sign, scope);
    // Applying empties fill_sign.capture, so it must follow the picker call, which dereferences
    // the capture.
    if (answer.apply) apply_signature_capture(fill_sign, scope);
    frame.close_requested = answer.apply || answer.cancel;
}

constexpr DialogEntry<FillSignState> kSignatureCaptureDialogs[] = {
    {.kind = Dialog::Signature, .draw = signature_dialog},
};

}  // namespace

std::span<const DialogEntry<FillSignState>> signature_capture_dialogs() {
    return kSignatureCaptureDialogs;
}

void open_signature_capture(FillSignState& fill_sign, const AreaScope& scope, bool initials,
                            const std::optional<SignGraphic>& saved) {
    // The capture must exist before the dialog is requested: signature_dialog closes at once
    // without one, and the log line below reads its tab.
    open_capture_state(fill_sign, saved ? capture_from_saved_graphic(initials, *saved)
                                        : typed_signature_from_name(initials, scope.author));
    base::logf(base::LogLevel::debug, "tessolan::fill_sign", "{} the {} on tab {}",
               saved ? "changing" : "creating", initials ? "initials" : "signature",
               static_cast<int>(fill_sign.capture->tab));
    scope.requests.dialog = DialogKind{Dialog::Signature, 0};
}

void apply_signature_capture(FillSignState& fill_sign, const AreaScope& scope) {
    if (!fill_sign.capture) return;
    // The state is moved out and the capture cleared first, so a second call returns at the check
    // above. The scan is retired before the graphic is tested, because the local state is
    // destroyed on either way out. A capture that yields no graphic ends there, leaving the saved
    // graphics and the current tool as they were.
    SignatureCaptureState state = std::move(*fill_sign.capture);
    fill_sign.capture.reset();
    retire_signature_scan(state, fill_sign.retired_scans);
    std::optional<SignGraphic> graphic = captured_signature_graphic(state);
    if (!graphic) return;
    (state.initials ? scope.user_settings.initials : scope.user_settings.signature) =
        std::move(*graphic);
    // The tool follows the graphic just saved, initials or signature, so the next click on a page
    // can place it.
    scope.workspace.page_tool = PageTool{
        PageToolKind::FillSign, state.initials ? kFillSignInitials : kFillSignSignature, 0};
    scope.notice.notice.reset();
    base::logf(base::LogLevel::debug, "tessolan::fill_sign", "saved the {} graphic",
               state.initials ? "initials" : "signature");
}

bool take_signature_drop(FillSignState& fill_sign, const AreaScope& scope,
                         const std::vector<std::string>& dropped) {
    const auto& capture = fill_sign.capture;
    // The tab is read last, after the check that a capture exists. On other tabs the drop is left
    // to the caller.
    if (!scope.requests.dialog || scope.requests.dialog->kind != Dialog::Signature || !capture ||
        (capture->tab != SignatureCaptureTab::Image && capture->tab != SignatureCaptureTab::Scan))
        return false;
    signature_picture_picked(signature_pick_for(*capture, scope.requests.dialog_changes),
                             scope.requests, fill_sign, dropped, scope.shell);
    return true;
}

void place_fill_sign_item(FillSignState& fill_sign, const AreaScope& scope, DocumentTab& tab,
                          std::uint64_t page, PdfPoint at) {
    const PageTool tool = scope.workspace.page_tool;
    // This bound also protects the cast to FillSignTool and the index into kFillSignToolCommands
    // below.
    if (tool.kind != PageToolKind::FillSign || tool.sub >= kFillSignToolCommands.size()) return;
    // The inputs point into the user settings, so they are meant for this call and not for
    // keeping.
    const FillSignPlacementInputs inputs{scope.user_settings.fill_text_size, scope.author,
                                         &scope.user_settings.signature,
                                         &scope.user_settings.initials};
    // The date text is passed as a function, so it is formatted only if the placement calls for
    // it.
    const FillSignPlacementOutcome outcome = fill_sign_placement(
        tab, static_cast<FillSignTool>(tool.sub), page, at, inputs,
        [&engine = scope.documents.engine] {
            return engine::fill_sign_date_text(engine, std::nullopt, std::nullopt);
        });
    base::logf(base::LogLevel::debug, "tessolan::fill_sign", "{} clicked on page {}",
               kFillSignToolCommands[tool.sub], page + 1);
    if (outcome.notice) set_notice_text(scope.notice, *outcome.notice);
    // With no saved graphic to start from, the dialog begins with a signature typed from the
    // author's name.
    if (outcome.open_capture)
        open_signature_capture(fill_sign, scope, outcome.initials, std::nullopt);
}

}  // namespace ts::ui
