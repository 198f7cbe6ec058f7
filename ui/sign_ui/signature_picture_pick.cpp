/*
 * Reads a chosen picture on a background task and makes it the graphic of the signing under way.
 * The task is kept in SignState with the generation of the dialog that asked, and polling takes
 * its answer once it is ready. That generation is checked both before the read starts and when it
 * ends, so an answer for a closed or reopened dialog changes nothing.
 */
#include "ui/sign_ui/signature_picture_pick.hpp"

#include <utility>

#include "ui/fill_sign/signature_import.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

using PictureAnswer = std::expected<engine::SignatureImage, std::string>;

bool sign_dialog_of(const Requests& requests, std::uint64_t generation) {
    return requests.dialog && requests.dialog->kind == Dialog::Sign &&
           requests.dialog_changes == generation;
}

PictureAnswer read_chosen_signature_picture(const std::string& path) {
    PictureLoadOutcome outcome = load_signature_file(path, false);
    // std::get throws if the outcome holds another alternative, so the call above must yield a
    // picture answer.
    return std::get<PictureAnswer>(std::move(outcome));
}

}  // namespace

FileDialogRequest signature_picture_request() {
    FileDialogRequest request{FileDialogKind::OpenFile, {}};
    request.options.filters = {{std::string(tr("Image")), {"png", "jpg", "jpeg"}}};
    return request;
}

void import_signature_image_pick(SignScope& scope, std::uint64_t generation,
                                 const std::vector<std::string>& paths) {
    if (paths.empty() || !scope.sign.pending || !sign_dialog_of(scope.requests, generation)) return;
    auto task = BackgroundTask<PictureAnswer>::start(
        [path = paths.front()] { return read_chosen_signature_picture(path); }, scope.repaint,
        scope.synchronous);
    if (!task) {
        set_notice_text(scope.notice, task.error());
        return;
    }
    scope.sign.image_work = SignatureImageWork{generation, std::move(*task)};
    // Synchronous work has already finished here, so its picture is taken within the same call.
    poll_signature_picture(scope);
}

void poll_signature_picture(SignScope& scope) {
    SignState& sign = scope.sign;
    if (!sign.image_work) return;
    auto answer = sign.image_work->task.take();
    if (!answer) return;
    const std::uint64_t generation = sign.image_work->generation;
    // Cleared before the checks below, so an answer that is dropped or failed is not polled again.
    sign.image_work.reset();
    if (!sign.pending || !sign_dialog_of(scope.requests, generation)) return;
    if (!*answer) {
        set_status_message(scope.notice, "Couldn't import the signature image: {e}",
                           {{"e", answer->error()}});
        return;
    }
    PendingSignature& pending = *sign.pending;
    // The graphic takes a copy first; the move on the next line empties the answer.
    pending.graphic = SignatureGraphicChoice{SignatureGraphicChoice::Kind::Image, **answer};
    pending.imported_image = std::move(**answer);
    pending.error.reset();
}

}  // namespace ts::ui
