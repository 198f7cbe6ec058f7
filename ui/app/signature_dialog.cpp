#include "ui/app/signature_dialog.hpp"

#include "base/log.hpp"
#include "engine/signature_placement.hpp"
#include "ui/app/app.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/fill_sign/signature_capture_dialog.hpp"
#include "ui/fill_sign/signature_import.hpp"
#include "ui/fill_sign/signature_stamp.hpp"
#include "ui/forms/tool_commands.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

void pick_signature_picture(App& app) {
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
    app.requests.dialog = DialogKind{Dialog::Signature, 0};
}

void apply_signature_capture(App& app) {
    if (!app.fill_sign.capture) return;
    SignatureCaptureState state = std::move(*app.fill_sign.capture);
    app.fill_sign.capture.reset();
    retire_signature_scan(state, app.fill_sign.retired_scans);
    std::optional<SignGraphic> graphic = captured_signature_graphic(state);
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
    if (!app.requests.dialog || app.requests.dialog->kind != Dialog::Signature || !capture ||
        (capture->tab != SignatureCaptureTab::Image && capture->tab != SignatureCaptureTab::Scan))
        return false;
    signature_picture_picked(signature_pick_for(*capture, app.requests.dialog_changes),
                             app.requests, app.fill_sign, dropped, app.gui_context);
    return true;
}

void place_saved_signature(App& app, DocumentTab& tab, std::uint64_t page, PdfPoint at) {
    const PageTool tool = app.workspace.page_tool;
    if (tool.kind != PageToolKind::FillSign ||
        (tool.sub != kFillSignSignature && tool.sub != kFillSignInitials))
        return;
    const bool initials = tool.sub == kFillSignInitials;
    const std::optional<SignGraphic>& saved =
        initials ? app.user_settings.initials : app.user_settings.signature;
    if (!saved) {
        open_signature_capture(app, initials, std::nullopt);
        return;
    }
    const std::optional<engine::SignatureGraphic> picture = signature_stamp_picture(*saved);
    if (!picture) {
        set_notice(app.notice, "The saved signature has nothing to draw.");
        return;
    }
    const std::uint16_t rotation = page < tab.pages.size() ? tab.pages[page].rotation : 0;
    if (auto edit = engine::signature_item_edit(*picture, page, rotation, at.x, at.y, initials,
                                                app.comment_tools.author))
        apply_edit(edit_scope(app), *edit);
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
    if (answer.apply) apply_signature_capture(app);
    outcome.close_requested = answer.apply || answer.cancel;
}

}  // namespace ts::ui
