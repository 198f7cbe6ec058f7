/*
 * Puts a page image on the clipboard as a file: the engine's image data is written into a
 * clipboard folder, and the resolved path of that file is handed over. One name pattern, made of a
 * stem, a page number and an image number, serves both to name new copies and to recognise earlier
 * ones, which are deleted before the next is written. For the copy command, the image selected
 * with the edit tool comes before the one picked on the page, and an image that has changed its
 * place is refused.
 */
#include "ui/editing/image_file_copy.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/io_error.hpp"
#include "base/utf8.hpp"
#include "engine/page_pictures.hpp"
#include "engine/session_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/editing/copy_permission.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/image_overlay.hpp"
#include "ui/portable/portable.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/zoom_snap/snapshots.hpp"

namespace ts::ui {

namespace {

// An empty run is no number, so "a p img2.png", which lacks its page number, isn't taken for a
// copy.
bool ascii_digits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Bars control characters, including 127 to 159, and the characters Windows doesn't allow in file
// names. The slash matters here too, since it would split the name into folders.
bool forbidden_in_name(char32_t c) {
    if (c < 32 || (c >= 127 && c <= 159)) return true;
    switch (c) {
        case U'/':
        case U'\\':
        case U':':
        case U'*':
        case U'?':
        case U'"':
        case U'<':
        case U'>':
        case U'|':
            return true;
        default:
            return false;
    }
}

// The Unicode white space characters, among them the no-break space and the ideographic space,
// whatever the locale.
bool is_space(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string io_text(int code) { return base::IoError::from_errno(code).message(); }

// Removes the earlier copies: regular files (never folders or links) whose
// names are copy names. What can't be listed or deleted stays.
void remove_old_copies(const std::filesystem::path& folder) {
    std::error_code error;
    // With an error code the constructor doesn't throw for a folder that can't be opened, and the
    // clean-up is then skipped.
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!base::is_valid_utf8(name) || !is_clipboard_file_name(name)) continue;
        struct stat info {};
        // lstat describes a link itself. stat would describe its target, and a link to a file
        // would then pass the test below.
        if (::lstat(entry.path().c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode)) continue;
        ::unlink(entry.path().c_str());
    }
}

// A copy's failure as the notice gives it.
void copy_failed(NoticeState& notice, const std::string& text) {
    set_status_message(notice, "Couldn't copy the image: {e}", {{"e", text}});
}

}  // namespace

// Reads from the right, because the stem may hold dots, " p" or " img" of its own. "Q3
// report.final p1 img2.png" gives up "png", then 2, then 1, and the rest is the stem, which must
// not be empty. The extensions have to be in lower case.
bool is_clipboard_file_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view extension = name.substr(dot + 1);
    if (extension != "jpg" && extension != "png") return false;
    const std::string_view before = name.substr(0, dot);
    const std::size_t img = before.rfind(" img");
    if (img == std::string_view::npos || !ascii_digits(before.substr(img + 4))) return false;
    const std::string_view head = before.substr(0, img);
    const std::size_t p = head.rfind(" p");
    return p != std::string_view::npos && p > 0 && ascii_digits(head.substr(p + 2));
}

// Only the last extension goes: "Q3 report.final.pdf" becomes "Q3 report.final".
std::string clipboard_file_stem(std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    const std::string_view base =
        dot == std::string_view::npos ? file_name : file_name.substr(0, dot);
    std::vector<char32_t> characters = base::code_points(base);
    // Cut by code points, so a character of several bytes is never split, and before the trimming,
    // so a space or dot left at the cut end still goes.
    if (characters.size() > kClipboardStemLength) characters.resize(kClipboardStemLength);
    for (char32_t& c : characters)
        if (forbidden_in_name(c)) c = U'_';
    // White space goes first so that the dots behind it can be reached: " .a. " ends as "a".
    std::size_t first = 0, last = characters.size();
    while (first < last && is_space(characters[first])) ++first;
    while (last > first && is_space(characters[last - 1])) --last;
    while (first < last && characters[first] == U'.') ++first;
    while (last > first && characters[last - 1] == U'.') --last;
    std::string stem;
    for (std::size_t i = first; i < last; ++i) base::append_utf8(stem, characters[i]);
    // A name such as ".pdf" leaves nothing over. The fallback keeps the stem from being empty,
    // which is_clipboard_file_name would reject.
    return stem.empty() ? "Tessolan" : stem;
}

// The stem "Report" with page 0, image 1 and "png" gives "Report p1 img2.png". This has to stay in
// step with is_clipboard_file_name, or writing would be refused and old copies would no longer be
// found.
std::string clipboard_file_name(std::string_view stem, std::uint64_t page, std::uint64_t image,
                                std::string_view extension) {
    return std::string(stem) + " p" + std::to_string(page + 1) + " img" +
           std::to_string(image + 1) + "." + std::string(extension);
}

std::expected<std::filesystem::path, std::string> clipboard_folder(
    const std::optional<std::filesystem::path>& portable_data, const EnvironmentLookup& variable) {
    // A portable data folder settles the matter, and the environment isn't asked.
    if (portable_data) return *portable_data / "Clipboard";
    const auto absolute = [&](const char* name) -> std::optional<std::filesystem::path> {
        const std::optional<std::string> value = variable(name);
        // A relative path counts as unset, because it would make the folder depend on the current
        // directory.
        if (!value || value->empty() || !value->starts_with('/')) return std::nullopt;
        return std::filesystem::path(*value);
    };
    // LOCALAPPDATA where it is set; Linux keeps per-user data in the XDG
    // data folder.
    std::optional<std::filesystem::path> data = absolute("LOCALAPPDATA");
    if (!data) data = absolute("XDG_DATA_HOME");
    if (!data) {
        // With HOME set to /home/me the data folder is /home/me/.local/share, the XDG default.
        if (const auto home = absolute("HOME")) data = *home / ".local" / "share";
    }
    if (!data) return std::unexpected(std::string(kNoClipboardFolder));
    return *data / "Tessolan" / "Clipboard";
}

std::expected<std::filesystem::path, std::string> write_clipboard_file(
    const std::filesystem::path& folder, const std::string& name,
    std::span<const std::uint8_t> bytes) {
    // The pattern leaves the stem open, so "../x p1 img1.png" would match it. Refusing separators
    // keeps the target directly inside the folder.
    if (!is_clipboard_file_name(name) || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos)
        return std::unexpected(std::string(kBadClipboardName));
    std::error_code created;
    // The error is kept and not acted on yet, since what counts is whether the folder is there
    // afterwards.
    std::filesystem::create_directories(folder, created);
    struct stat info {};
    // Nothing there: why it could not be made, rather than that it is no
    // folder.
    if (::lstat(folder.c_str(), &info) != 0)
        return std::unexpected(io_text(created ? created.value() : errno));
    // Since lstat doesn't follow links, a link standing in the folder's place is refused as well.
    if (!S_ISDIR(info.st_mode)) return std::unexpected(folder.string() + " is not a folder");
    // Has to come before the rename below, which doesn't replace files: copying the same image
    // twice yields the same name, and the earlier copy must be gone by then.
    remove_old_copies(folder);
    // Written beside its final name and linked in only when whole: the name
    // never shows a partial file, and an existing file of that name stays.
    std::string temporary = (folder / ".tessolan-copy-XXXXXX").string();
    // Fills in the X's in place, so from here on temporary holds the real path for the rename and
    // the clean-up.
    const int file = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0) return std::unexpected(io_text(errno));
    std::size_t written = 0;
    int failure = 0;
    // One write may take only part of the bytes, so each round goes on from where the last one
    // stopped. An interrupted call is repeated, and a result of 0 counts as an I/O error, or the
    // loop might never end.
    while (written < bytes.size()) {
        const ssize_t n = ::write(file, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? errno : EIO;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // Runs after a failed write too, so the descriptor is always released. Closing can report a
    // late write error, but an earlier failure takes precedence.
    if (::close(file) != 0 && failure == 0) failure = errno;
    const std::filesystem::path target = folder / name;
    if (failure == 0 &&
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        failure = errno;
    // The code was saved before this point because unlink may overwrite errno.
    if (failure != 0) {
        ::unlink(temporary.c_str());
        return std::unexpected(io_text(failure));
    }
    return target;
}

// Gives the full bounds, not the visible box, because copy_selected_image_file compares them with
// the box of the picked image.
std::optional<cos::Rect> page_image_bounds(const engine::Session& session, std::uint64_t page,
                                           std::uint64_t image) {
    const std::vector<edit::ImagePlacement> images = engine::page_images(session, page);
    if (image >= images.size()) return std::nullopt;
    return images[image].bounds;
}

void copy_image_file_to_clipboard(const Documents& documents, NoticeState& notice,
                                  const Snapshots& snapshots, std::uint64_t page,
                                  std::uint64_t image) {
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab) return;
    const engine::Session* session = session_of(documents, tab->document_id);
    if (!session || !check_copy_allowed(documents, notice, tab->document_id)) return;
    const std::string stem = clipboard_file_stem(session->file_name);
    const auto data = engine::page_image_data(*session, page, image);
    if (!data) return copy_failed(notice, data.error());
    // getenv returns null for an unset variable, and a string must not be built from that.
    const auto folder = clipboard_folder(portable_data_folder(), [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
    if (!folder) return copy_failed(notice, folder.error());
    // Static, so that the reference below has something lasting to bind to when the engine gives
    // no bytes, and the image data needn't be copied.
    static const std::vector<std::uint8_t> kNoBytes;
    const std::vector<std::uint8_t>& bytes = data->bytes ? *data->bytes : kNoBytes;
    const auto written = write_clipboard_file(
        *folder, clipboard_file_name(stem, page, image, data->extension), bytes);
    if (!written) return copy_failed(notice, written.error());
    std::error_code error;
    // Resolves links and relative parts, so the clipboard gets an absolute path. It needs the file
    // to exist, hence only after writing.
    const std::filesystem::path resolved = std::filesystem::canonical(*written, error);
    if (error)
        return copy_failed(notice,
                           ClipboardError{ClipboardFailure::ConversionFailed, {}}.message());
    if (auto put = snapshots.image_clipboard->put_file(resolved.string()); !put)
        return copy_failed(notice, put.error().message());
    set_status_message(notice, "The image has been copied as a {ext} file",
                       {{"ext", data->extension}});
}

// True means the command was dealt with, even if the copy failed or was refused with a notice.
// False means there was no image to copy.
bool copy_selected_image_file(Documents& documents, const Workspace& workspace, NoticeState& notice,
                              const Snapshots& snapshots) {
    DocumentTab* tab = active_document_tab(documents);
    if (!tab) return false;
    // The edit selection counts only while the edit tool is active. Otherwise it is passed over
    // and the picked image gets its turn.
    if (tool_record<EditingTabRecord>(*tab).image_selection.mode == ImageMode::Selected &&
        workspace.page_tool == PageTool::EditText) {
        if (image_selection_current(documents, notice, *tab))
            copy_image_file_to_clipboard(documents, notice, snapshots,
                                         tool_record<EditingTabRecord>(*tab).image_selection.page,
                                         tool_record<EditingTabRecord>(*tab).image_selection.image);
        // Returned for a stale selection too, so the command doesn't fall through to a different,
        // picked image.
        return true;
    }
    std::optional<SelectedImage>& picked = tab->frame.area.selected_image;
    if (!picked) return false;
    const engine::Session* session = session_of(documents, tab->document_id);
    const std::optional<cos::Rect> bounds =
        session ? page_image_bounds(*session, picked->page, picked->image) : std::nullopt;
    const auto& b = picked->box;
    // The number alone could mean another image by now, for instance after an earlier one was
    // deleted, so the bounds must match exactly. A missing session or image counts as changed as
    // well, and the pick is then dropped from the tab.
    if (!bounds || *bounds != cos::Rect{b[0], b[1], b[2], b[3]}) {
        picked.reset();
        set_status_message(notice, kPageChanged, {});
        return true;
    }
    copy_image_file_to_clipboard(documents, notice, snapshots, picked->page, picked->image);
    return true;
}

}  // namespace ts::ui
