#include "ui/standins/files.hpp"

#include "base/log.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan::files";

}  // namespace

void insert_pages_from_chosen_file(App&, std::vector<ChosenFile> files) {
    base::logf(base::LogLevel::debug, kTarget, "page insertion is not built yet ({} files)",
               files.size());
}

void create_pdfs_from_files(App&, CreationPick pick) {
    base::logf(base::LogLevel::debug, kTarget, "creating PDFs is not built yet ({} files)",
               pick.files.size());
}

void apply_chosen_files(App&, std::uint8_t purpose, std::uint64_t target,
                        std::vector<std::string> paths) {
    base::logf(base::LogLevel::debug, kTarget,
               "chosen files for purpose {} (target {}) not used yet ({})", purpose, target,
               paths.size());
}

std::expected<bool, std::string> open_file_converting_to_pdf(App&, const std::string&,
                                                             const cos::SharedBytes&) {
    return std::unexpected(
        std::string("images and text files can't be converted to PDF in this version"));
}

}  // namespace ts::ui
