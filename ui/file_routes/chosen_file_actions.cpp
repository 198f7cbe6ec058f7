/*
 * Routes chosen files to the routine of their pick purpose. A pick's answer comes in as paths: the
 * create and combine purposes pass them on unread, while the others are read here in order and
 * then go through the same switch that serves files already in memory. Results land in the targets
 * and the scope handed in, so nothing is kept here between calls.
 */
#include "ui/file_routes/chosen_file_actions.hpp"

#include <filesystem>

#include "create/text_decode.hpp"
#include "redact/text_search.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/editing/loaded_font.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/convert_into_folder.hpp"
#include "ui/files/create_combined.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/ocr_ui/ocr_area.hpp"
#include "ui/ocr_ui/ocr_files.hpp"
#include "ui/organize/page_insertion.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Sets the notice itself, so on true the caller just has to stop. A size equal to
// kMaxWordListBytes still passes.
bool too_large_word_list(NoticeState& notice, const std::string& name, std::uint64_t size) {
    if (size <= kMaxWordListBytes) return false;
    set_status_message(notice, kWordListTooLarge, {{"name", name}});
    return true;
}

// The size is checked here even though apply_chosen_files checks it on disk, because files that
// arrive already read skip that step, and a file can grow between the size query and the read.
void load_word_list(RedactDialogs& redaction, NoticeState& notice, const ReadFile& file) {
    if (too_large_word_list(notice, file.name, file.bytes.size())) return;
    const std::string text = create::decode_text_file(file.bytes);
    std::string joined;
    // The newline goes between words only: terms "a" and "b" give "a\nb" with nothing trailing. A
    // file without terms gives an empty string, which still replaces the earlier words.
    for (const std::string& word : redact::parse_search_terms(text)) {
        if (!joined.empty()) joined += '\n';
        joined += word;
    }
    redaction.redact_search_words = std::move(joined);
    redaction.redact_search_mode = RedactionSearchMode::WordList;
}

// Files already read for the Combine list; their times are not known.
std::vector<CombineInput> combine_inputs(std::vector<ReadFile> files) {
    std::vector<CombineInput> inputs;
    // The reference is non-const because name and bytes are moved out of each file. The vector is
    // this function's own parameter, so the emptied entries are not used again.
    for (ReadFile& file : files)
        inputs.push_back({CombineFromFile{}, std::move(file.name), std::nullopt,
                          std::make_shared<const cos::Bytes>(std::move(file.bytes)), std::nullopt});
    return inputs;
}

}  // namespace

void apply_chosen_files(const ChosenFileTargets& targets, const AreaScope& scope,
                        std::uint8_t purpose_number, std::uint64_t payload,
                        std::vector<std::string> paths) {
    const auto purpose = static_cast<FilePickPurpose>(purpose_number);
    // Compared as numbers, so OpenFiles and any value above it end here before a path is touched.
    if (purpose_number >= static_cast<std::uint8_t>(FilePickPurpose::OpenFiles)) return;
    if (purpose == FilePickPurpose::CreateCombined) {
        if (!paths.empty())
            create_combined_pdf(targets.combined_creations, scope, std::move(paths));
        return;
    }
    if (purpose == FilePickPurpose::CreateSeparate) {
        if (paths.empty()) return;
        pick_folder_and_convert(scope, std::move(paths));
        return;
    }
    if (purpose == FilePickPurpose::CombineFiles) {
        // The reading lambda owns the paths and a room figure taken now, so it needs neither this
        // call's arguments nor the Combine list when it runs.
        add_gathered_combine_files(
            targets.combine, scope.documents, scope.notice, 0,
            [paths = std::move(paths), room = combine_room_left(targets.combine)] {
                return read_chosen_combine_files(paths, room);
            },
            combine_work(scope));
        return;
    }
    // All paths are read before the first file is used: if the third of three fails, the two
    // already read are discarded and nothing is applied.
    std::vector<ReadFile> files;
    for (const std::string& path : paths) {
        const std::string name = path_file_name(path, kUnnamedChosenFile);
        if (purpose == FilePickPurpose::LoadWordList) {
            // Asking the size first keeps an oversized list out of memory. A failed query is not
            // reported here; the read below then gives the error to show.
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(path, error);
            if (!error && too_large_word_list(scope.notice, name, size)) return;
        }
        auto bytes = read_for_purpose(purpose_number, path);
        if (!bytes) {
            set_status_message(scope.notice, kCouldNotRead, {{"name", name}, {"e", bytes.error()}});
            return;
        }
        files.push_back({name, std::move(*bytes)});
    }
    apply_read_files(targets, scope, purpose_number, payload, std::move(files));
}

void apply_read_files(const ChosenFileTargets& targets, const AreaScope& scope,
                      std::uint8_t purpose, std::uint64_t payload, std::vector<ReadFile> files) {
    // The single-file cases below call front(), which needs at least one file. LoadFont,
    // ReplaceFromFile and LoadWordList use the first file and ignore the rest.
    if (files.empty()) return;
    switch (static_cast<FilePickPurpose>(purpose)) {
        case FilePickPurpose::LoadFont:
            load_document_font(scope, payload, std::move(files.front()));
            return;
        case FilePickPurpose::CombineFiles:
            add_combine_files(targets.combine, scope.documents, scope.notice,
                              combine_inputs(std::move(files)), combine_work(scope));
            return;
        case FilePickPurpose::InsertFiles:
            insert_files_at_position(scope, std::move(files));
            return;
        case FilePickPurpose::ReplaceFromFile:
            use_as_replacement_source(scope, std::move(files.front()));
            return;
        case FilePickPurpose::RecognizeFiles:
            start_ocr_files(ocr_scope(targets.recognition, scope), std::move(files));
            return;
        case FilePickPurpose::CreateCombined:
            create_combined_pdf(targets.combined_creations, scope, std::move(files));
            return;
        case FilePickPurpose::CreateSeparate:
            // Files in memory are converted without a folder, whereas paths of the same purpose go
            // through pick_folder_and_convert.
            convert_read_files_without_folder(scope.transfers, scope.documents, scope.shell,
                                              std::move(files));
            return;
        case FilePickPurpose::LoadWordList:
            load_word_list(targets.redaction, scope.notice, files.front());
            return;
        default:
            return;
    }
}

void run_purpose_pick(const ChosenFileTargets& targets, const AreaScope& scope,
                      const PurposePick& pick, const std::vector<std::string>& paths) {
    // OpenFiles has to be handled before the call below, which would return without doing anything
    // for it. For the other purposes pick.target travels on as the payload, which the switch hands
    // to LoadFont alone.
    if (pick.purpose == static_cast<std::uint8_t>(FilePickPurpose::OpenFiles)) {
        for (const std::string& path : paths) open_paths(scope, path);
        return;
    }
    apply_chosen_files(targets, scope, pick.purpose, pick.target, paths);
}

}  // namespace ts::ui
