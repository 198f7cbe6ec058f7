#include "ui/files/chosen_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/utf8.hpp"
#include "create/text_decode.hpp"
#include "edit/page_fonts.hpp"
#include "redact/text_search.hpp"
#include "ui/app/app.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/convert_into_folder.hpp"
#include "ui/files/create_combined.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/insert_pages.hpp"
#include "ui/files/pick_continuations.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/standins/files.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kNoLastComponent = "file.pdf";
constexpr std::string_view kApprovedPrefix = "TSApproved";
constexpr std::uint8_t kMultipleWords = 1;

std::optional<std::int64_t> modified_seconds(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::int64_t>(info.st_mtime);
}

// Reads at most `limit` bytes from the start of the open file.
std::expected<cos::Bytes, std::string> read_prefix(int fd, std::size_t limit) {
    cos::Bytes bytes;
    std::uint8_t chunk[1 << 16];
    while (bytes.size() < limit) {
        const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::unexpected(base::IoError::from_errno(errno).text);
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

std::expected<cos::Bytes, std::string> read_for(FilePickPurpose purpose, const std::string& path) {
    if (purpose != FilePickPurpose::LoadFont) return read_local_file(path);
    auto file = open_local_file(path);
    if (!file) return std::unexpected(file.error().text);
    return read_prefix(file->get(), kFontReadBytes);
}

bool too_large_word_list(NoticeState& notice, const std::string& name, std::uint64_t size) {
    if (size <= kMaxWordListBytes) return false;
    set_status_message(notice, kWordListTooLarge, {{"name", name}});
    return true;
}

void load_font(App& app, std::uint64_t page, ReadFile file) {
    auto font = std::make_shared<const cos::Bytes>(std::move(file.bytes));
    if (!apply_edit(edit_scope(app), engine::edits::LoadDocumentFont{font, page})) return;
    continue_text_edit_with_font(app, page, *font);
}

void load_word_list(App& app, const ReadFile& file) {
    if (too_large_word_list(app.notice, file.name, file.bytes.size())) return;
    const std::string text = create::decode_text_file(file.bytes);
    std::string joined;
    for (const std::string& word : redact::parse_search_terms(text)) {
        if (!joined.empty()) joined += '\n';
        joined += word;
    }
    app.dialogs.tool_dialogs.redact_word_list = std::move(joined);
    app.dialogs.tool_dialogs.redact_search_mode = kMultipleWords;
}

// New Combine files entries, without a password; `modified` holds each
// file's time where it is known.
std::vector<CombineFileEntry> combine_entries(
    std::vector<ReadFile> files, const std::vector<std::optional<std::int64_t>>& modified) {
    std::vector<CombineFileEntry> entries;
    for (std::size_t i = 0; i < files.size(); ++i)
        entries.push_back({std::move(files[i].name),
                           std::make_shared<const cos::Bytes>(std::move(files[i].bytes)),
                           std::nullopt, i < modified.size() ? modified[i] : std::nullopt});
    return entries;
}

}  // namespace

std::string path_file_name(const std::string& path, std::string_view fallback) {
    const std::string last = std::filesystem::path(path).filename().string();
    return last.empty() ? std::string(fallback) : base::utf8_lossy(last);
}

ChosenRead read_chosen_file(const std::string& path) {
    return {path_file_name(path, kNoLastComponent), read_local_file(path)};
}

std::expected<std::vector<ReadFile>, std::string> read_launch_files(
    const std::vector<std::string>& paths) {
    std::vector<ReadFile> files;
    for (const std::string& path : paths) {
        auto bytes = read_local_file(path);
        if (!bytes)
            return std::unexpected("Couldn't read " + base::utf8_lossy(path) + ": " +
                                   bytes.error());
        files.push_back({path_file_name(path, ""), std::move(*bytes)});
    }
    return files;
}

void apply_chosen_files(App& app, std::uint8_t purpose_number, std::uint64_t payload,
                        std::vector<std::string> paths) {
    const auto purpose = static_cast<FilePickPurpose>(purpose_number);
    if (purpose_number >= static_cast<std::uint8_t>(FilePickPurpose::OpenFiles)) return;
    if (purpose == FilePickPurpose::CreateCombined) {
        if (!paths.empty()) create_combined_pdf(app, std::move(paths));
        return;
    }
    if (purpose == FilePickPurpose::CreateSeparate) {
        if (paths.empty()) return;
        FileDialogOptions options;
        options.title = std::string(tr("Choose a folder for the exported files"));
        start_file_dialog(app.transfers, app.notice, app.gui_context,
                          {FileDialogKind::PickFolder, std::move(options)}, {},
                          on_conversion_folder_chosen(std::move(paths)));
        return;
    }
    std::vector<ReadFile> files;
    std::vector<std::optional<std::int64_t>> modified;
    for (const std::string& path : paths) {
        const std::string name = path_file_name(path, kNoLastComponent);
        if (purpose == FilePickPurpose::LoadWordList) {
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(path, error);
            if (!error && too_large_word_list(app.notice, name, size)) return;
        }
        auto bytes = read_for(purpose, path);
        if (!bytes) {
            set_status_message(app.notice, kCouldNotRead, {{"name", name}, {"e", bytes.error()}});
            return;
        }
        files.push_back({name, std::move(*bytes)});
        modified.push_back(modified_seconds(path));
    }
    if (files.empty()) return;
    if (purpose == FilePickPurpose::CombineFiles) {
        add_combine_files(app, combine_entries(std::move(files), modified));
        return;
    }
    apply_read_files(app, purpose_number, payload, std::move(files));
}

void apply_read_files(App& app, std::uint8_t purpose, std::uint64_t payload,
                      std::vector<ReadFile> files) {
    if (files.empty()) return;
    switch (static_cast<FilePickPurpose>(purpose)) {
        case FilePickPurpose::LoadFont:
            load_font(app, payload, std::move(files.front()));
            return;
        case FilePickPurpose::CombineFiles:
            add_combine_files(app, combine_entries(std::move(files), {}));
            return;
        case FilePickPurpose::InsertFiles:
            insert_files_at_position(app, std::move(files));
            return;
        case FilePickPurpose::ReplaceFromFile:
            use_as_replacement_source(app, std::move(files.front()));
            return;
        case FilePickPurpose::RecognizeFiles:
            start_ocr_files(app, std::move(files));
            return;
        case FilePickPurpose::CreateCombined:
            create_combined_pdf(app, std::move(files));
            return;
        case FilePickPurpose::CreateSeparate:
            convert_read_files_without_folder(app.documents, app.notice, std::move(files));
            return;
        case FilePickPurpose::LoadWordList:
            load_word_list(app, files.front());
            return;
        default:
            return;
    }
}

std::optional<std::string> find_loaded_font(const cos::Document& document, std::size_t page,
                                            std::span<const std::uint8_t> font) {
    auto fonts = edit::collect_page_fonts(document, page);
    if (!fonts) return std::nullopt;
    for (const edit::PageFont& candidate : *fonts) {
        if (candidate.name.starts_with(kApprovedPrefix)) continue;
        if (std::ranges::equal(candidate.program, font)) return candidate.name;
    }
    return std::nullopt;
}

}  // namespace ts::ui
