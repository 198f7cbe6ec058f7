/*
 * Builds one PDF from a list of files and opens it as a new tab. Both public functions feed the
 * same loop through a callback that delivers the i-th file, so they differ only in where the bytes
 * come from. Each file is converted, opened as a source and appended in turn; the result is then
 * finished, prepared and opened. A file that cannot be converted is skipped, while any later
 * failure ends the run with a notice and no new tab.
 */
#include "ui/app/create_combined.hpp"

#include <expected>
#include <functional>
#include <memory>

#include "engine/derived_documents.hpp"
#include "engine/source_documents.hpp"
#include "organize/combine.hpp"
#include "ui/app/app.hpp"
#include "ui/app/generated_document.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kCouldNotCreate = "Couldn't create a PDF: {e}";

// Cuts at the last dot only: "scan.tar.gz" gives "scan.tar", a name without a dot is returned
// whole, and ".txt" gives an empty stem. The result points into the argument, which must outlive
// it.
std::string_view stem_of(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// The i-th file, or false after the notice that ends the run.
using NextFile = std::function<std::optional<ReadFile>(App&, std::size_t)>;

// Asks for the files strictly in order and each index at most once, which lets a callback move its
// file out. Nothing is opened until every file has been handled, so an early return leaves the
// documents as they were.
void combine(App& app, std::size_t count, const NextFile& next) {
    organize::Combiner combiner(false);
    std::vector<std::string> left_out;
    std::size_t used = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<ReadFile> file = next(app, i);
        if (!file) return;
        auto bytes = std::make_shared<const cos::Bytes>(std::move(file->bytes));
        auto pdf = engine::load_file_as_pdf(app.documents.engine, file->name, bytes);
        if (!pdf) {
            // The name can be moved away because the loop continues at once and the stem below is
            // never taken from it.
            left_out.push_back(std::move(file->name));
            continue;
        }
        const std::string_view stem = stem_of(file->name);
        auto source = engine::open_source_bytes(stem, pdf->second, std::nullopt);
        if (!source) {
            set_status_message(app.notice, kCouldNotCreate, {{"e", source.error().message()}});
            return;
        }
        if (auto appended = organize::append_document_pages(combiner, stem, *source, std::nullopt);
            !appended) {
            set_status_message(app.notice, kCouldNotCreate, {{"e", appended.error().message()}});
            return;
        }
        ++used;
    }
    // Also reached with an empty list, as the loop then never runs.
    if (used == 0) {
        set_status_message(
            app.notice,
            "None of those files can be made into a PDF; use PDFs, images or .txt files", {});
        return;
    }
    auto finished = organize::finish_combined_document(std::move(combiner));
    if (!finished) {
        set_status_message(app.notice, kCouldNotCreate, {{"e", finished.error().message()}});
        return;
    }
    auto prepared = engine::prepare_source_document(app.documents.engine, *finished);
    if (!prepared) {
        set_status_message(app.notice, kCouldNotCreate, {{"e", prepared.error().message()}});
        return;
    }
    std::string names;
    // The separator goes before every name but the first: "a.zip" and "b.doc" become "a.zip,
    // b.doc".
    for (const std::string& name : left_out) names += (names.empty() ? "" : ", ") + name;
    const std::string n = std::to_string(used);
    // The count covers only the files that were used: five chosen with two left out reports 3 and
    // names the two.
    const std::string notice =
        left_out.empty() ? fill_placeholders(tr("Created a PDF from {n} files"), {{"n", n}})
                         : fill_placeholders(tr("Created a PDF from {n} files; left out: {names}"),
                                             {{"n", n}, {"names", names}});
    if (!open_generated_document(app, "Combined.pdf", std::move(*prepared), notice)) return;
    if (DocumentTab* tab = active_document_tab(app.documents)) select_current_page(*tab);
}

}  // namespace

void create_combined_pdf(App& app, std::vector<std::string> paths) {
    // Capturing the paths by reference works because combine calls back only while it runs.
    combine(app, paths.size(), [&paths](App& into, std::size_t i) -> std::optional<ReadFile> {
        ChosenRead read = read_chosen_file(paths[i]);
        if (!read.bytes) {
            set_status_message(into.notice, kCouldNotRead,
                               {{"name", read.name}, {"e", read.bytes.error()}});
            return std::nullopt;
        }
        return ReadFile{std::move(read.name), std::move(*read.bytes)};
    });
}

void create_combined_pdf(App& app, std::vector<ReadFile> files) {
    combine(app, files.size(),
            [&files](App&, std::size_t i) { return std::optional(std::move(files[i])); });
}

}  // namespace ts::ui
