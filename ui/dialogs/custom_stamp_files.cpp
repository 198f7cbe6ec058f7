/*
 * Takes a chosen file from path to bytes to a pending stamp, then requests the dialog that
 * completes it. A failed read or an oversized file ends in a notice, with the pending stamp and
 * the dialog request left as they were.
 */
#include "ui/dialogs/custom_stamp_files.hpp"

#include <filesystem>
#include <utility>

#include "ui/comments/custom_stamps.hpp"
#include "ui/dialogs/dialog_records.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/requests/dialog_kind.hpp"
#include "ui/requests/requests.hpp"
#include "ui/settings/records.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void on_stamp_file_chosen(PendingStamp& stamp, const AreaScope& scope,
                          const std::vector<std::string>& paths) {
    if (!paths.empty()) read_stamp_file(stamp, scope, paths.front());
}

void read_stamp_file(PendingStamp& stamp, const AreaScope& scope, const std::string& path) {
    auto bytes = read_local_file(path);
    if (!bytes) {
        set_notice_text(scope.notice, fill_placeholders(tr(kCouldNotRead),
                                                        {{"name", path}, {"e", bytes.error()}}));
        return;
    }
    // The stamp keeps only the last part of the path, while the notice above names the whole path.
    begin_custom_stamp(stamp, scope, std::filesystem::path(path).filename().string(),
                       cos::share_bytes(std::move(*bytes)));
}

void begin_custom_stamp(PendingStamp& stamp, const AreaScope& scope, std::string file,
                        cos::SharedBytes bytes) {
    // A null share becomes an empty buffer, so the size check can dereference it and the pending
    // stamp holds a buffer.
    if (!bytes) bytes = cos::share_bytes({});
    // A file of exactly the limit passes. The "4" in the notice is fixed text and must change
    // together with the limit.
    if (bytes->size() > kMaxPictureBytes) {
        set_notice_text(scope.notice,
                        fill_placeholders(tr(kStampTooLarge), {{"file", file}, {"n", "4"}}));
        return;
    }
    std::string category = scope.user_settings.custom_stamps.empty()
                               ? std::string(kDefaultStampCategory)
                               : scope.user_settings.custom_stamps.back().category;
    // The name is derived before the file text is moved into the stamp below.
    std::string name = default_stamp_name(file);
    stamp = PendingStamp{std::move(file), std::move(category), std::move(name), std::move(bytes)};
    scope.requests.dialog = DialogKind{Dialog::CreateStamp, 0};
}

}  // namespace ts::ui
