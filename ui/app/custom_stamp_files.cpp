/*
 * Takes a chosen file to the point where the stamp dialog can open: the path is read, its size is
 * checked, and a pending stamp is stored with a suggested name and category. A caller that already
 * holds the bytes can enter at the last step. Every failure ends in a notice and leaves the
 * pending stamp and the requested dialog untouched.
 */
#include "ui/app/custom_stamp_files.hpp"

#include <filesystem>
#include <utility>

#include "ui/app/app.hpp"
#include "ui/comments/custom_stamps.hpp"
#include "ui/dialogs/dialog_records.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/requests/dialog_kind.hpp"
#include "ui/settings/records.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void on_stamp_file_chosen(App& app, const std::vector<std::string>& paths) {
    if (!paths.empty()) read_stamp_file(app, paths.front());
}

void read_stamp_file(App& app, const std::string& path) {
    auto bytes = read_local_file(path);
    if (!bytes) {
        set_notice_text(app.notice, fill_placeholders(tr(kCouldNotRead),
                                                      {{"name", path}, {"e", bytes.error()}}));
        return;
    }
    // Only the last path component goes on: "/home/me/seal.png" becomes "seal.png".
    begin_custom_stamp(app, std::filesystem::path(path).filename().string(),
                       cos::share_bytes(std::move(*bytes)));
}

void begin_custom_stamp(App& app, std::string file, cos::SharedBytes bytes) {
    // A null buffer becomes an empty one, so the size check below can dereference it.
    if (!bytes) bytes = cos::share_bytes({});
    if (bytes->size() > kMaxPictureBytes) {
        set_notice_text(app.notice,
                        fill_placeholders(tr(kStampTooLarge), {{"file", file}, {"n", "4"}}));
        return;
    }
    // A new stamp starts in the category of the last one in the list, or in the default category
    // when there is none.
    std::string category = app.user_settings.custom_stamps.empty()
                               ? std::string(kDefaultStampCategory)
                               : app.user_settings.custom_stamps.back().category;
    // Has to come before the move of file into the pending stamp below.
    std::string name = default_stamp_name(file);
    app.dialogs.tool_dialogs.pending_stamp =
        PendingStamp{std::move(file), std::move(category), std::move(name), std::move(bytes)};
    app.requests.dialog = DialogKind{Dialog::CreateStamp, 0};
}

}  // namespace ts::ui
