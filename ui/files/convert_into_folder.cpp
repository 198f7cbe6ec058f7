#include "ui/files/convert_into_folder.hpp"

#include <expected>
#include <functional>
#include <memory>
#include <set>

#include "base/utf8.hpp"
#include "engine/derived_documents.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/file_names.hpp"
#include "ui/files/output_names.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

struct Input {
    std::string name;
    std::expected<cos::Bytes, std::string> bytes;
};

std::string base_for(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    std::string base = output_base_name(dot == std::string_view::npos ? name : name.substr(0, dot));
    return base.empty() ? "document" : base;
}

// The reason the file was not written, or nothing once it was.
std::optional<std::string> convert_one(engine::Engine& engine, Input input,
                                       const std::optional<std::string>& folder,
                                       std::set<std::string>& used) {
    if (!input.bytes) return std::move(input.bytes.error());
    auto bytes = std::make_shared<const cos::Bytes>(std::move(*input.bytes));
    auto pdf = engine::load_file_as_pdf(engine, input.name, bytes);
    if (!pdf) return pdf.error().message();
    if (pdf->first == create::InputKind::Pdf) return std::string(tr("already a PDF"));
    const std::string file_name = base_for(input.name) + ".pdf";
    if (!folder) {
        if (!first_unused_candidate(file_name, used)) return std::string(tr("no unused output name"));
        return std::string(tr("no output folder was chosen"));
    }
    auto written = write_to_free_name(*folder, file_name, *pdf->second, used);
    if (written) return std::nullopt;
    if (written.error().no_name) return std::string(tr("no unused output name"));
    return std::move(written.error().text);
}

void convert_all(Documents& documents, NoticeState& notice, std::size_t count,
                 const std::function<Input(std::size_t)>& input,
                 const std::optional<std::string>& folder) {
    std::set<std::string> used;
    std::string left_out;
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Input next = input(i);
        const std::string name = next.name;
        if (auto reason = convert_one(documents.engine, std::move(next), folder, used)) {
            left_out += (left_out.empty() ? "" : ", ") + name + " (" + *reason + ")";
        } else {
            ++written;
        }
    }
    if (!left_out.empty()) {
        set_status_message(notice, "Left out: {names}", {{"names", left_out}});
    } else if (written > 0) {
        set_status_message(
            notice, "Wrote {n} files to {dir}",
            {{"n", std::to_string(written)}, {"dir", base::utf8_lossy(folder.value_or(""))}});
    }
}

}  // namespace

void convert_files_into_folder(Documents& documents, NoticeState& notice,
                               std::vector<std::string> paths, const std::string& folder) {
    convert_all(
        documents, notice, paths.size(),
        [&paths](std::size_t i) {
            ChosenRead read = read_chosen_file(paths[i]);
            return Input{std::move(read.name), std::move(read.bytes)};
        },
        folder);
}

void convert_read_files_without_folder(Documents& documents, NoticeState& notice,
                                       std::vector<ReadFile> files) {
    convert_all(
        documents, notice, files.size(),
        [&files](std::size_t i) {
            return Input{std::move(files[i].name), std::move(files[i].bytes)};
        },
        std::nullopt);
}

}  // namespace ts::ui
