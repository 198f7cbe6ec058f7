/*
 * Writes result files into a folder under names that replace nothing there. For a batch, the names
 * are checked before the folder dialog opens, the dialog request carries the files along,
 * write_result_files writes them in order, and show_folder_write turns the outcome into one
 * notice. write_export_file handles a single file on its own path and returns its error as text
 * instead of showing a notice. Both paths leave the choice of a free name to write_to_free_name.
 */
#include "ui/files/result_files.hpp"

#include <set>

#include "ui/files/chosen_files.hpp"
#include "ui/files/file_names.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/output_names.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// " (9999)" twice: one from the split's own numbering, one from the folder.
constexpr std::size_t kCounterRoom = 14;

// The longest prefix of at most `limit` bytes that ends on a character.
std::string_view cut_at_character(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte dropped. While it is a UTF-8 continuation byte (10xxxxxx) the
    // cut would split a character, so it moves back. "ab€" is 5 bytes; with limit 3 the cut meets
    // the second byte of "€", steps back to 2 and gives "ab".
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void could_not_write(NoticeState& notice, const std::string& name, const std::string& error) {
    set_status_message(notice, kCouldNotWrite, {{"name", name}, {"e", error}});
}

}  // namespace

std::string fitted_file_name(std::string_view base, std::string_view suffix) {
    const std::size_t room = kMaxFileNameBytes - kCounterRoom;
    // Room is 255 - 14 = 241 bytes, so a 4-byte suffix such as ".pdf" leaves 237 for the base. The
    // comparison keeps the unsigned subtraction from wrapping when the suffix is longer than the
    // room.
    const std::size_t keep = suffix.size() < room ? room - suffix.size() : 0;
    return std::string(cut_at_character(base, keep)) + std::string(suffix);
}

// Stops at the first bad name, so the user sees one notice however many names fail. The length is
// counted in bytes, not characters.
bool names_are_plain(NoticeState& notice, const std::vector<ResultFile>& files) {
    for (const ResultFile& file : files) {
        if (is_plain_file_name(file.name) && file.name.size() <= kMaxFileNameBytes) continue;
        could_not_write(notice, file.name, std::string(tr("the name is not a plain file name")));
        return false;
    }
    return true;
}

void save_files_to_folder(FileTransfers& transfers, NoticeState& notice,
                          std::weak_ptr<ShellContext> shell, std::vector<ResultFile> files,
                          const std::string& title) {
    // Nothing to write asks for no folder.
    if (files.empty() || !names_are_plain(notice, files)) return;
    FileDialogRequest request{FileDialogKind::PickFolder, {}};
    request.options.title = title;
    // The files move into the pick's action and stay with it until the user has chosen a folder.
    start_file_dialog(transfers, notice, std::move(shell), std::move(request), {},
                      SaveResultFiles{std::move(files)});
}

FolderWriteOutcome write_result_files(
    const std::vector<ResultFile>& files, const std::string& folder,
    const FolderWriteProgress& go_on,
    const std::function<void(const std::string& path)>& before_write) {
    FolderWriteOutcome outcome;
    // One set serves the whole batch, so names given to earlier files are known when later ones
    // are named.
    std::set<std::string> used;
    for (const ResultFile& file : files) {
        // Asked before each file, so a stop falls between files and not inside one. The outcome
        // then has no failure and a `written` below the list's size, which is how
        // show_folder_write recognises a stop.
        if (go_on && !go_on({outcome.written, files.size()})) return outcome;
        auto written = write_to_free_name(folder, file.name, *file.bytes, used, before_write);
        if (!written) {
            // Keeps the wanted name, not a numbered candidate, since that is the name the user
            // knows. Files written before the failure stay in the folder.
            outcome.failure = FolderWriteFailure{file.name, std::move(written.error())};
            return outcome;
        }
        ++outcome.written;
    }
    return outcome;
}

bool show_folder_write(NoticeState& notice, const FolderWriteOutcome& outcome, std::size_t total,
                       const std::string& folder) {
    // A failure is looked at before the count, because a failed batch is also short of `total` and
    // would otherwise end without a notice.
    if (outcome.failure) {
        const OutputWriteError& error = outcome.failure->error;
        could_not_write(
            notice, outcome.failure->name,
            error.no_name ? std::string(tr("every numbered name is taken")) : error.text);
        return false;
    }
    // Stopped before the end (the program is closing): no success to tell.
    if (outcome.written != total) return false;
    if (total == 1)
        set_status_message(notice, "Wrote 1 file to {dir}", {{"dir", folder}});
    else
        set_status_message(notice, "Wrote {n} files to {dir}",
                           {{"n", std::to_string(total)}, {"dir", folder}});
    return true;
}

std::optional<std::string> write_export_file(const std::string& folder, const std::string& name,
                                             std::span<const std::uint8_t> bytes) {
    if (!is_plain_file_name(name) || name.size() > kMaxFileNameBytes)
        return name + ": the name is not a plain file name";
    // A fresh set for each call: names from earlier exports are found in the folder itself.
    std::set<std::string> used;
    auto written = write_to_free_name(folder, name, bytes, used);
    if (written) return std::nullopt;
    return name + ": " +
           (written.error().no_name ? std::string("every numbered name is taken")
                                    : written.error().text);
}

}  // namespace ts::ui
