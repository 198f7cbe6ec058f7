/*
 * Brings a picture or photo from disk into the signature capture dialog while the slow part runs
 * on a worker thread. A recorded pick identifies the dialog that asked; the picker's continuation
 * starts the read, and a later poll takes the result out of a channel. The pick is compared with
 * the open dialog twice, before the read starts and when the result arrives, so a late answer is
 * dropped. The worker passes its result through the channel and leaves the dialog state to the
 * polling side.
 */
#include "ui/fill_sign/signature_import.hpp"

#include <chrono>
#include <system_error>

#include "base/thread_name.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr std::size_t kSignatureReadBytes = engine::kMaxSignatureFileBytes + 1;

// The generation tells a reopened dialog from the one that made the pick, even when both show the
// same graphic. The tab is compared only as Scan or not Scan, so a picture pick survives a move
// between two other tabs.
bool same_dialog(const SignaturePick& pick, const Requests& requests,
                 const FillSignState& fill_sign) {
    return requests.dialog && requests.dialog->kind == Dialog::Signature &&
           requests.dialog_changes == pick.generation && fill_sign.capture &&
           fill_sign.capture->initials == pick.initials &&
           (fill_sign.capture->tab == SignatureCaptureTab::Scan) == pick.photo;
}

// Runs the whole picture path in one go: open, read and decode, then clear the background. Each
// step's typed error becomes display text here, since the text is what crosses the channel.
std::expected<engine::SignatureImage, std::string> load_signature_picture(std::string path) {
    auto file = open_local_file(std::move(path));
    if (!file)
        return std::unexpected(engine::signature_image_error_message(
            {engine::SignatureImageError::Kind::Read, file.error().text}));
    auto picture = read_signature_image_file(*file);
    if (!picture)
        return std::unexpected(engine::signature_image_error_message(std::move(picture.error())));
    auto clear = engine::make_background_transparent(*picture, kPictureThreshold, kPictureSoftness);
    if (!clear)
        return std::unexpected(engine::signature_image_error_message(std::move(clear.error())));
    return std::move(*clear);
}

std::expected<ChosenPhoto, std::string> load_signature_photo(std::string path) {
    // Failing to open and failing to read both count as a Read error, so the user gets the same
    // kind of message for either.
    const auto read_error = [](std::string detail) {
        return engine::signature_scan_error_text(
            {engine::SignatureScanError::Kind::Read, std::move(detail), {}});
    };
    auto file = open_local_file(std::move(path));
    if (!file) return std::unexpected(read_error(file.error().text));
    auto bytes = read_file_prefix(file->get(), kSignatureReadBytes);
    if (!bytes) return std::unexpected(read_error(bytes.error()));
    return prepare_signature_photo(*bytes);
}

}  // namespace

// Borrows the descriptor and leaves closing it to the caller. The error stays typed, and
// load_signature_picture turns it into text.
std::expected<engine::SignatureImage, engine::SignatureImageError> read_signature_image_file(
    const base::OwnedFd& file) {
    auto bytes = read_file_prefix(file.get(), kSignatureReadBytes);
    if (!bytes)
        return std::unexpected(
            engine::SignatureImageError{engine::SignatureImageError::Kind::Read, bytes.error()});
    return engine::decode_signature_image(*bytes);
}

// The alternative held by the outcome records which kind of load ran; the poll chooses its branch
// from that.
PictureLoadOutcome load_signature_file(std::string path, bool photo) {
    if (photo) return load_signature_photo(std::move(path));
    return load_signature_picture(std::move(path));
}

SignaturePick signature_pick_for(const SignatureCaptureState& state, std::uint64_t generation) {
    return {generation, state.initials, state.tab == SignatureCaptureTab::Scan};
}

void pick_signature_image(FileTransfers& transfers, NoticeState& notice,
                          std::weak_ptr<ShellContext> shell, const SignaturePick& pick,
                          PickContinuation then) {
    FileDialogRequest request;
    request.kind = FileDialogKind::OpenFile;
    request.options.filters.push_back(
        {std::string(tr(pick.photo ? "Photo" : "Image")), {"png", "jpg", "jpeg"}});
    start_file_dialog(transfers, notice, std::move(shell), std::move(request), {}, std::move(then));
}

void signature_picture_picked(const SignaturePick& recorded, const Requests& requests,
                              FillSignState& fill_sign, const std::vector<std::string>& paths,
                              std::weak_ptr<ShellContext> shell) {
    // An empty list leaves everything as it was, including a load already under way.
    if (paths.empty() || !same_dialog(recorded, requests, fill_sign)) return;
    auto [sender, receiver] = js::make_channel<PictureLoadOutcome>();
    auto load = std::make_unique<PictureLoad>(recorded, std::move(receiver));
    try {
        // The closure owns its path, flag, sender and shell pointer, because the references passed
        // in may be gone while the thread still runs.
        load->thread = std::jthread([path = paths.front(), photo = recorded.photo,
                                     sender = std::move(sender), shell = std::move(shell)] {
            base::set_thread_name("signature-load");
            sender.send(load_signature_file(path, photo));
            // The repaint is requested after the send, so the frame it causes can find the result
            // waiting. The weak pointer keeps the worker from extending the shell's life.
            if (const auto alive = shell.lock()) alive->request_repaint();
        });
    } catch (const std::system_error&) {
        // Without a thread the file is read here, and taken next frame.
        auto [late_sender, late_receiver] = js::make_channel<PictureLoadOutcome>();
        late_sender.send(load_signature_file(paths.front(), recorded.photo));
        // The first sender was moved into the closure of the thread that failed to start, so the
        // first receiver can get nothing and is replaced.
        load->receiver = std::move(late_receiver);
    }
    // One load is held at a time; a newer pick replaces the earlier one and its result.
    fill_sign.loading = std::move(load);
}

void poll_signature_picture_load(FillSignState& fill_sign, const Requests& requests,
                                 NoticeState& notice, const std::weak_ptr<ShellContext>& shell) {
    // Comes before the early returns, so retired scans are reaped even when no picture is loading.
    reap_retired_scans(fill_sign.retired_scans);
    if (!fill_sign.loading) return;
    std::optional<PictureLoadOutcome> outcome;
    // A deadline of now makes this a check without waiting; on a timeout the load stays in place
    // for the next call.
    const js::ReceiveStatus status =
        fill_sign.loading->receiver.receive(std::chrono::steady_clock::now(), outcome);
    if (status == js::ReceiveStatus::TimedOut) return;
    // Copied out first, because the reset destroys the load that holds it.
    const SignaturePick pick = fill_sign.loading->pick;
    fill_sign.loading.reset();
    // The outcome is empty when the channel ended without a result. Passing same_dialog also
    // guarantees that capture is set for the dereference below.
    if (!outcome || !same_dialog(pick, requests, fill_sign)) return;
    SignatureCaptureState& state = *fill_sign.capture;
    if (auto* photo = std::get_if<std::expected<ChosenPhoto, std::string>>(&*outcome)) {
        use_signature_photo(state, fill_sign.retired_scans, std::move(*photo), shell);
        return;
    }
    import_signature_image(
        state, notice,
        std::get<std::expected<engine::SignatureImage, std::string>>(std::move(*outcome)));
}

// A failure shows a message and keeps the picture the dialog already had. A success replaces it
// and clears the current notice, such as one left by an earlier failed import.
void import_signature_image(SignatureCaptureState& state, NoticeState& notice,
                            std::expected<engine::SignatureImage, std::string> picture) {
    if (!picture) {
        set_status_message(notice, "Couldn't import the signature image: {e}",
                           {{"e", picture.error()}});
        return;
    }
    state.picture = std::move(*picture);
    notice.notice.reset();
}

}  // namespace ts::ui
