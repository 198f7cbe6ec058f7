/*
 * Opens the PDF bytes with the engine to learn what stands in the way of combining them, inspects
 * the same bytes for pages, sizes and warnings, and folds both answers into one FileCheck. Missing
 * bytes, a wrong password, or bytes that neither reader can use come back as an error instead.
 * unreadable_check turns an error text into a FileCheck, and apply_file_check moves a check into a
 * list entry under a new revision.
 */
#include "ui/combine_ui/file_check.hpp"

#include <atomic>
#include <utility>

#include "engine/source_documents.hpp"
#include "inspect/structure_inspection.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

constexpr std::size_t kCheckWarnings = 5;

std::atomic<std::uint64_t> combine_revision_counter{1};

using Kind = engine::SourceOpenError::Kind;

}  // namespace

// fetch_add returns the value before the addition, so the first caller gets 1 and concurrent
// callers never share a number.
std::uint64_t next_combine_revision() { return combine_revision_counter.fetch_add(1); }

FileCheck unreadable_check(std::string_view error) {
    FileCheck check;
    check.problem = fill_placeholders(tr("Can't be read: {e}"), {{"e", std::string(error)}});
    // An empty list rather than a null pointer, as in a successful check.
    check.page_sizes = std::make_shared<const std::vector<std::pair<float, float>>>();
    return check;
}

std::expected<FileCheck, CheckFailure> check_combine_file(
    const cos::SharedBytes& pdf_bytes, const std::optional<std::string>& password) {
    if (!pdf_bytes) return std::unexpected(Unreadable{"the file could not be read"});
    const auto opened = engine::open_and_check_permissions(pdf_bytes, password);
    // Stays empty when the file opened. An empty optional equals no Kind, so the chain below then
    // falls through to the password and encryption notes.
    std::optional<Kind> refusal;
    if (!opened) {
        refusal = opened.error().kind();
        if (*refusal == Kind::BadPassword) return std::unexpected(WrongPassword{});
    }
    const auto summary = inspect::inspect_structure(pdf_bytes, password);
    // Both readers have to fail: if the inspection still works, the check goes on with its pages
    // and carries the engine's message as the problem.
    if (refusal == Kind::Unreadable && !summary) {
        return std::unexpected(Unreadable{opened.error().message()});
    }
    FileCheck check;
    auto sizes = std::make_shared<std::vector<std::pair<float, float>>>();
    if (summary) {
        for (const inspect::SummaryPage& page : summary->pages)
            sizes->emplace_back(page.size[0], page.size[1]);
        check.page_count = summary->pages.size();
    } else {
        // Without a summary there are no sizes, so page_count can be above zero while page_sizes
        // is empty.
        check.page_count = engine::count_pages_in_bytes(pdf_bytes, password).value_or(0);
    }
    check.page_sizes = std::move(sizes);
    if (refusal == Kind::NeedsPassword) {
        check.problem = std::string(tr("Password-protected"));
        check.protection = Protection::NeedsPassword;
    } else if (refusal == Kind::CopyingRefused) {
        check.protection = Protection::NeedsPermissionsPassword;
        check.problem = std::string(
            password ? tr("Opened, but its security settings don't allow combining. Enter the "
                          "permissions password.")
                     : tr("Its security settings don't allow copying pages"));
    } else if (refusal == Kind::Unreadable) {
        check.problem =
            fill_placeholders(tr("Can't be read: {e}"), {{"e", opened.error().message()}});
    } else if (password) {
        check.notes.emplace_back(tr("Unlocked: the combined file won't be password-protected"));
    } else if (summary && summary->encrypted) {
        check.notes.emplace_back(
            tr("Protected: the combined file won't keep its security settings"));
    }
    if (summary) {
        for (std::size_t i = 0; i < summary->warnings.size() && i < kCheckWarnings; ++i)
            check.notes.push_back(summary->warnings[i]);
    }
    return check;
}

void apply_file_check(CombineEntry& entry, FileCheck check, std::optional<std::string> password) {
    entry.page_count = check.page_count;
    entry.page_sizes = std::move(check.page_sizes);
    entry.problem = std::move(check.problem);
    entry.protection = check.protection;
    entry.password = std::move(password);
    entry.revision = next_combine_revision();
    entry.notes.clear();
    // Copied, not moved, so the source note is still there for the next check of this entry.
    if (entry.source_note) entry.notes.push_back(*entry.source_note);
    for (std::string& note : check.notes) entry.notes.push_back(std::move(note));
    // The cache is keyed by the range text alone and would otherwise outlive a changed page count.
    entry.selection_cache.reset();
}

}  // namespace ts::ui
