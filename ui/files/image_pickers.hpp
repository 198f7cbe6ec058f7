#pragma once
// The image pickers: an open dialog for one image file, whose answer a
// later frame reads and turns into one document edit. The pick is tied to
// the active document, so a file chosen after an edit or a tab switch is
// refused.
#include <memory>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "ui/files/file_picker.hpp"

namespace ts::ui {

// The "Images" filter of every image picker.
FileFilter image_filter();

// The open dialog for one image, titled `title` (translated here).
void pick_image(FileTransfers& transfers, NoticeState& notice, std::weak_ptr<ShellContext> shell,
                const Documents& documents, std::string_view title, PickAction then);
void pick_replacement_image(FileTransfers& transfers, NoticeState& notice,
                            std::weak_ptr<ShellContext> shell, const Documents& documents,
                            AddedImageTarget target);
void pick_replacement_image_on_page(FileTransfers& transfers, NoticeState& notice,
                                    std::weak_ptr<ShellContext> shell, const Documents& documents,
                                    PageImageTarget target);

// The chosen image's bytes for the edit, or null after "Couldn't read
// {name}: {e}" with the whole path; the image itself is judged by the
// engine when the edit applies.
cos::SharedBytes read_picked_image(NoticeState& notice, const std::string& path);

}  // namespace ts::ui
