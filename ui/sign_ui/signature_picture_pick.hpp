#pragma once
// "Choose image…" of the appearance block: the picked picture read and
// decoded on a worker, then taken as the signature's graphic when it comes
// back to the same Sign dialog.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/files/file_picker.hpp"
#include "ui/sign_ui/sign_state.hpp"

namespace ts::ui {

// The picker's request: one PNG or JPEG file.
FileDialogRequest signature_picture_request();

// The picker's continuation: the first path is read when the Sign dialog of
// `generation` is still open.
void import_signature_image_pick(SignScope& scope, std::uint64_t generation,
                                 const std::vector<std::string>& paths);

// Takes a finished read: the picture becomes the graphic and the imported
// picture; a failure is the notice, and the previous choice stays.
void poll_signature_picture(SignScope& scope);

}  // namespace ts::ui
