/*
 * Totals the files, chosen pages and bytes of a list and draws them as one line, with a red count
 * at the right when something needs attention. The text and the count are worked out first, then
 * the red wording is measured so that it can be right-aligned. Files and page selections are
 * parallel vectors, matched by index.
 */
#include "ui/combine_ui/combine_summary.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <set>

#include "ui/combine_ui/combine_label.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/formatting.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kCombineErrorRed{215, 55, 63, 255};

// The singular is a phrase of its own without a placeholder; 0 takes the plural, as in "0 files".
std::string counted_text(std::uint64_t n, std::string_view one, std::string_view many) {
    if (n == 1) return std::string(tr(one));
    return fill_placeholders(tr(many), {{"n", std::to_string(n)}});
}

}  // namespace

CombineSummary combine_summary(const std::vector<CombineEntry>& files,
                               const std::vector<PageSelection>& page_selections) {
    std::set<std::uint64_t> keys;
    std::uint64_t bytes = 0;
    for (const CombineEntry& entry : files) {
        // Entries with the same render_key count as one file and add their bytes once. Pages are
        // summed per entry: one file listed twice with 3 pages chosen each time gives 1 file and 6
        // pages.
        if (keys.insert(entry.render_key).second && entry.pdf_bytes)
            bytes += entry.pdf_bytes->size();
    }
    std::uint64_t pages = 0;
    for (const PageSelection& selection : page_selections) {
        if (selection) pages += selection->count;
    }
    std::set<std::uint64_t> attention;
    for (std::size_t i = 0; i < files.size() && i < page_selections.size(); ++i) {
        if (files[i].problem || !page_selections[i]) attention.insert(files[i].render_key);
    }
    CombineSummary summary;
    summary.text = counted_text(keys.size(), "1 file", "{n} files") + " \u00b7 " +
                   counted_text(pages, "1 page", "{n} pages") + " \u00b7 " +
                   byte_size_text(bytes);
    summary.attention = attention.size();
    return summary;
}

void attention_label(std::uint64_t count) {
    combine_label(counted_text(count, "1 file needs attention", "{n} files need attention"), {},
                  kCombineErrorRed);
}

void combine_summary_line(const std::vector<PageSelection>& page_selections,
                          const std::vector<CombineEntry>& files, const ThemePalette& palette) {
    const CombineSummary summary = combine_summary(files, page_selections);
    combine_label(summary.text, {}, palette.text_secondary);
    if (summary.attention == 0) return;
    const std::string label =
        counted_text(summary.attention, "1 file needs attention", "{n} files need attention");
    // This must be the wording attention_label draws, or the right edge would be off.
    const float width = ImGui::CalcTextSize(label.c_str()).x;
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width));
    attention_label(summary.attention);
}

}  // namespace ts::ui
