#pragma once
// Signature pictures and photos chosen for the capture dialog: the picker,
// its continuation, the file read and decoded on a worker thread, and the
// picture put into the dialog when it comes back to the same dialog.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "base/owned_fd.hpp"
#include "engine/signature_image.hpp"
#include "ui/fill_sign/fill_sign_state.hpp"
#include "ui/requests/pick_actions.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

struct FileTransfers;
struct NoticeState;
class ShellContext;

inline constexpr std::uint8_t kPictureThreshold = 245;
inline constexpr std::uint8_t kPictureSoftness = 35;

// Reads at most 4 MiB and one byte, so a larger file is known as too large.
std::expected<engine::SignatureImage, engine::SignatureImageError> read_signature_image_file(
    const base::OwnedFd& file);

// Worker work for a chosen path: a picture with its paper made transparent,
// or a photo with its frame; failures as their texts.
PictureLoadOutcome load_signature_file(std::string path, bool photo);

SignaturePick signature_pick_for(const SignatureCaptureState& state, std::uint64_t generation);

void pick_signature_image(FileTransfers& transfers, NoticeState& notice,
                          std::weak_ptr<ShellContext> shell, const SignaturePick& pick,
                          PickContinuation then);

// The pick's continuation: the first path is read on a worker when the
// same dialog is still open on the same graphic and tab.
void signature_picture_picked(const SignaturePick& recorded, const Requests& requests,
                              FillSignState& fill_sign, const std::vector<std::string>& paths,
                              std::weak_ptr<ShellContext> shell);

// Takes a finished read into the dialog it was made for.
void poll_signature_picture_load(FillSignState& fill_sign, const Requests& requests,
                                 NoticeState& notice, const std::weak_ptr<ShellContext>& shell);

void import_signature_image(SignatureCaptureState& state, NoticeState& notice,
                            std::expected<engine::SignatureImage, std::string> picture);

}  // namespace ts::ui
