/*
 * Builds the whole report as one string: a heading with file names and counts, then either a
 * sentence saying the texts match or a numbered entry for each change in the order given.
 */
#include "compare/report_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace ts::compare {

std::string compare_report_text(std::span<const TextChange> changes, std::string_view old_name,
                                std::string_view new_name) {
    // Indexed by the numeric value of ChangeKind (Inserted 0, Deleted 1, Replaced 2), so the order
    // must follow the enum.
    static constexpr std::array<std::string_view, 3> kKindNames = {"Inserted", "Deleted",
                                                                   "Replaced"};
    const auto count = [&](ChangeKind kind) {
        return std::ranges::count(changes, kind, &TextChange::kind);
    };
    std::string text = fmt::format(
        "Compare Report\n\nOld file: {}\nNew file: {}\n\n{} changes: {} replaced, {} inserted, "
        "{} deleted.\n",
        old_name, new_name, changes.size(), count(ChangeKind::Replaced),
        count(ChangeKind::Inserted), count(ChangeKind::Deleted));
    if (changes.empty()) {
        text += "\nThe documents' text is identical.\n";
        return text;
    }
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const TextChange& change = changes[i];
        // Pages are stored from 0 and printed from 1, like the entry numbers.
        text += fmt::format("\n{}. {} (old page {}, new page {})\n", i + 1,
                            kKindNames[static_cast<std::size_t>(change.kind)],
                            change.old_side.page + 1, change.new_side.page + 1);
        // A side without words gets no line at all.
        if (!change.old_side.text.empty())
            text += fmt::format("   Old: {}\n", change.old_side.text);
        if (!change.new_side.text.empty())
            text += fmt::format("   New: {}\n", change.new_side.text);
    }
    return text;
}

}  // namespace ts::compare
