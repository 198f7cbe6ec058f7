/*
 * Carries out what a file pick was for, once paths have been chosen or files already read.
 * run_purpose_pick opens documents itself and passes other purposes to apply_chosen_files, which
 * acts on the paths directly where it can and otherwise reads the files and goes on to
 * apply_read_files. The Combine list takes its own route: a gathering step works from the paths
 * and the room left, and returns inputs and notices without touching the App.
 */
#include "ui/app/chosen_file_actions.hpp"

#include <sys/stat.h>

#include <filesystem>

#include "create/text_decode.hpp"
#include "redact/text_search.hpp"
#include "ui/app/app.hpp"
#include "ui/app/combine_tool.hpp"
#include "ui/app/loaded_font.hpp"
#include "ui/app/pick_continuations.hpp"
#include "ui/app/recognition_scopes.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/convert_into_folder.hpp"
#include "ui/files/create_combined.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/organize/page_insertion.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Whole seconds since the epoch, or nothing when the file cannot be examined; a missing time does
// not stop the file from being used.
std::optional<std::int64_t> modified_seconds(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::int64_t>(info.st_mtime);
}

// A size of exactly kMaxWordListBytes still passes. The notice is posted here, so callers simply
// stop on true.
bool too_large_word_list(NoticeState& notice, const std::string& name, std::uint64_t size) {
    if (size <= kMaxWordListBytes) return false;
    set_status_message(notice, kWordListTooLarge, {{"name", name}});
    return true;
}

void load_word_list(App& app, const ReadFile& file) {
    // Checked again on the bytes themselves: the size on disk may have been unavailable earlier,
    // and files that arrive already read never had that check.
    if (too_large_word_list(app.notice, file.name, file.bytes.size())) return;
    const std::string text = create::decode_text_file(file.bytes);
    std::string joined;
    for (const std::string& word : redact::parse_search_terms(text)) {
        // The separator goes before every word but the first, so three terms a, b, c give three
        // lines with no empty one at the end.
        if (!joined.empty()) joined += '\n';
        joined += word;
    }
    // Replaces the earlier words. A file without terms leaves the list empty and still switches
    // the mode.
    app.redact.redact_search_words = std::move(joined);
    app.redact.redact_search_mode = RedactionSearchMode::WordList;
}

// Files already read for the Combine list; their times are not known.
std::vector<CombineInput> combine_inputs(std::vector<ReadFile> files) {
    std::vector<CombineInput> inputs;
    for (ReadFile& file : files)
        inputs.push_back({CombineFromFile{}, std::move(file.name), std::nullopt,
                          std::make_shared<const cos::Bytes>(std::move(file.bytes)), std::nullopt});
    return inputs;
}

// Whether a chosen file still fits into the Combine list: the list's room
// is taken before the file is read, so nothing past it is read at all.
bool fits_combine_list(const std::string& path, std::uint64_t& room) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A file that does not fit closes the list for those after it. With room 100 and files of 60,
    // 50 and 30, the first leaves 40, the second sets the room to 0, and the third is refused
    // although 30 would have fitted.
    if (!error && size > room) room = 0;
    if (room == 0) return false;
    // A file of unknown size is let through while any room is left, and takes none of it.
    if (!error) room -= size;
    return true;
}

}  // namespace

CombineGathered read_chosen_combine_files(const std::vector<std::string>& paths,
                                          std::uint64_t room) {
    CombineGathered gathered;
    for (const std::string& path : paths) {
        std::string name = path_file_name(path, kUnnamedChosenFile);
        if (!fits_combine_list(path, room)) {
            // Notices are collected as calls to make later, because this function has no notice to
            // write to. The name is captured by copy, as the original is moved or gone by then.
            gathered.before.push_back(
                [name](NoticeState& notice) { refuse_past_combine_limit(notice, name); });
            continue;
        }
        auto bytes =
            read_for_purpose(static_cast<std::uint8_t>(FilePickPurpose::CombineFiles), path);
        // One unreadable file abandons the whole pick: the inputs gathered so far are dropped,
        // while refusals noted earlier stay in the list ahead of this message.
        if (!bytes) {
            gathered.before.push_back([name, e = bytes.error()](NoticeState& notice) {
                set_status_message(notice, kCouldNotRead, {{"name", name}, {"e", e}});
            });
            gathered.inputs.clear();
            return gathered;
        }
        gathered.inputs.push_back({CombineFromFile{}, std::move(name), std::nullopt,
                                   std::make_shared<const cos::Bytes>(std::move(*bytes)),
                                   modified_seconds(path)});
    }
    return gathered;
}

void apply_chosen_files(App& app, std::uint8_t purpose_number, std::uint64_t payload,
                        std::vector<std::string> paths) {
    const auto purpose = static_cast<FilePickPurpose>(purpose_number);
    // Relies on OpenFiles being numbered after the purposes handled here. run_purpose_pick deals
    // with OpenFiles before calling, and higher numbers are ignored.
    if (purpose_number >= static_cast<std::uint8_t>(FilePickPurpose::OpenFiles)) return;
    if (purpose == FilePickPurpose::CreateCombined) {
        if (!paths.empty())
            create_combined_pdf(app.combined_creations, area_scope(app), std::move(paths));
        return;
    }
    if (purpose == FilePickPurpose::CreateSeparate) {
        // Creating separate files needs a second dialog for the folder. The chosen paths move into
        // its completion, so nothing is read before a folder is picked.
        if (paths.empty()) return;
        FileDialogOptions options;
        options.title = std::string(tr("Choose a folder for the exported files"));
        start_file_dialog(app.transfers, app.notice, app.gui_context,
                          {FileDialogKind::PickFolder, std::move(options)}, {},
                          on_conversion_folder_chosen(app, std::move(paths)));
        return;
    }
    if (purpose == FilePickPurpose::CombineFiles) {
        // The room is worked out now, from the list as it stands. The gathering lambda owns the
        // paths and that number and holds no reference to the App.
        add_gathered_combine_files(
            app.combine, app.documents, app.notice, 0,
            [paths = std::move(paths), room = combine_room_left(app.combine)] {
                return read_chosen_combine_files(paths, room);
            },
            combine_work(app));
        return;
    }
    std::vector<ReadFile> files;
    for (const std::string& path : paths) {
        const std::string name = path_file_name(path, kUnnamedChosenFile);
        if (purpose == FilePickPurpose::LoadWordList) {
            // Looking at the size first keeps an oversized word list from being read at all. If
            // the size cannot be found, load_word_list checks after reading.
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(path, error);
            if (!error && too_large_word_list(app.notice, name, size)) return;
        }
        auto bytes = read_for_purpose(purpose_number, path);
        // Nothing has been applied yet, so a failure on the third of three files leaves the App as
        // it was apart from the notice.
        if (!bytes) {
            set_status_message(app.notice, kCouldNotRead, {{"name", name}, {"e", bytes.error()}});
            return;
        }
        files.push_back({name, std::move(*bytes)});
    }
    apply_read_files(app, purpose_number, payload, std::move(files));
}

void apply_read_files(App& app, std::uint8_t purpose, std::uint64_t payload,
                      std::vector<ReadFile> files) {
    // Also what makes the front() calls below valid.
    if (files.empty()) return;
    switch (static_cast<FilePickPurpose>(purpose)) {
        case FilePickPurpose::LoadFont:
            // The payload is used by this purpose alone; it is the target that run_purpose_pick
            // passes along.
            load_document_font(app, payload, std::move(files.front()));
            return;
        // apply_chosen_files handles this purpose and the two Create ones from their paths and
        // returns, so these cases serve callers that already hold the bytes.
        case FilePickPurpose::CombineFiles:
            add_combine_files(app.combine, app.documents, app.notice,
                              combine_inputs(std::move(files)), combine_work(app));
            return;
        case FilePickPurpose::InsertFiles:
            insert_files_at_position(area_scope(app), std::move(files));
            return;
        case FilePickPurpose::ReplaceFromFile:
            use_as_replacement_source(area_scope(app), std::move(files.front()));
            return;
        case FilePickPurpose::RecognizeFiles:
            start_ocr_files(ocr_scope(app), std::move(files));
            return;
        case FilePickPurpose::CreateCombined:
            create_combined_pdf(app.combined_creations, area_scope(app), std::move(files));
            return;
        case FilePickPurpose::CreateSeparate:
            // Files that arrive as bytes get no folder dialog, unlike the route from paths.
            convert_read_files_without_folder(app.transfers, app.documents, app.gui_context,
                                              std::move(files));
            return;
        case FilePickPurpose::LoadWordList:
            load_word_list(app, files.front());
            return;
        // OpenFiles and unknown numbers end here without effect.
        default:
            return;
    }
}

void run_purpose_pick(App& app, const PurposePick& pick, const std::vector<std::string>& paths) {
    if (pick.purpose == static_cast<std::uint8_t>(FilePickPurpose::OpenFiles)) {
        // Opened one path at a time, so each file is a separate request.
        for (const std::string& path : paths) open_paths(area_scope(app), path);
        return;
    }
    apply_chosen_files(app, pick.purpose, pick.target, paths);
}

}  // namespace ts::ui
