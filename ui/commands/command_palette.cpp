/*
 * Turns a typed query into a short, ranked list of palette rows. Commands are gathered first, then
 * tool groups and the tools that are not commands themselves; the candidates' texts go through
 * match_command_query, where a smaller score is better. A stable sort puts better scores first
 * and, among equals, enabled rows first, before the list is cut to size. The query is expected to
 * have passed through palette_query_key, because the matching folds the candidate texts but not
 * the query.
 */
#include "ui/commands/command_palette.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "engine/tool_catalog.hpp"
#include "text/text_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/command_rules/session_queries.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/editing/copy_selection.hpp"
#include "ui/i18n/composed_labels.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

// Added to a score found in the id, which is tried after the label has failed. An id hit at offset
// 3 scores 53: behind a label hit at offset 7, ahead of a label whose characters are merely
// scattered (100).
constexpr std::uint64_t kIdMatchPenalty = 50;
constexpr std::uint64_t kScatteredScore = 100;

// The text split at runs of white space, without empty pieces.
std::vector<std::string_view> white_space_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    // `at` is where the current character begins and `pos` where the next one does. For "a  b" the
    // first space pushes "a" and moves `start` to 2; the second finds `at` equal to `start` and
    // pushes nothing; the tail "b" is added after the loop.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        if (!base::is_white_space(base::next_code_point(text, pos))) continue;
        if (at > start) words.push_back(text.substr(start, at - start));
        start = pos;
    }
    if (start < text.size()) words.push_back(text.substr(start));
    return words;
}

bool has_white_space(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (base::is_white_space(base::next_code_point(text, pos))) return true;
    }
    return false;
}

// Every word of the query found somewhere: the smallest offset.
std::optional<std::uint64_t> words_match(std::string_view folded, std::string_view query) {
    std::optional<std::uint64_t> best;
    // Each word is searched from the beginning, so word order does not matter and a repeated word
    // may hit the same place. A query without words leaves `best` empty, which counts as no match.
    for (const std::string_view word : white_space_words(query)) {
        const std::size_t at = folded.find(word);
        if (at == std::string_view::npos) return std::nullopt;
        best = std::min(best.value_or(at), std::uint64_t{at});
    }
    return best;
}

// The query's characters appear in the text in the same order.
bool in_order(std::string_view folded, std::string_view query) {
    std::size_t from = 0;
    for (std::size_t pos = 0; pos < query.size();) {
        const std::size_t start = pos;
        // Takes whole code points, so that the bytes of one character are not matched apart. For
        // "opn" in "open…" the hits are at 0, 1 and 3; taking the earliest hit each time leaves
        // the most text for the rest.
        base::next_code_point(query, pos);
        const std::size_t at = folded.find(query.substr(start, pos - start), from);
        if (at == std::string_view::npos) return false;
        from = at + (pos - start);
    }
    return true;
}

std::optional<std::uint64_t> plus(std::optional<std::uint64_t> score, std::uint64_t amount) {
    return score ? std::optional(*score + amount) : std::nullopt;
}

// The first of the two texts that matches; an untranslated text equal to
// its translation is not matched twice.
std::optional<std::uint64_t> first_match(std::string_view query, std::string_view translated,
                                         std::string_view english) {
    // A hit in the translation decides the score, even a scattered one; the English text is tried
    // when the translation has no match at all.
    if (auto score = match_command_query(translated, query)) return score;
    if (english == translated) return std::nullopt;
    return match_command_query(english, query);
}

// Case folding of ASCII text is its lower case; the full folding is for the rest.
std::string folded_text(std::string_view text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // as ASCII.
    const bool ascii =
        std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) return text::fold_case(text);
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string command_hint(ImGuiContext* context, const CommandEntry& entry) {
    if (entry.shortcut) return shortcut_text(context, *entry.shortcut);
    if (entry.menu) return std::string(tr(*entry.menu));
    return std::string(tr("Command"));
}

void add_commands(const Documents& documents, const CombineState& combine, std::string_view query,
                  std::vector<PaletteEntry>& entries) {
    const DocumentTab* tab = active_document_tab(documents);
    const std::optional<engine::DocumentId> document =
        tab ? std::optional(tab->document_id) : std::nullopt;
    ImGuiContext* context = ImGui::GetCurrentContext();
    for (const CommandEntry& entry : command_table()) {
        const std::string english = menu_label(entry, documents.engine, document);
        std::string label = tr_command_label(entry.id, english);
        auto score = first_match(query, label, english);
        if (!score) score = plus(match_command_query(entry.id, query), kIdMatchPenalty);
        if (!score) continue;
        entries.push_back(
            {*score, std::move(label), command_hint(context, entry), entry.icon, std::nullopt,
             std::string(entry.id),
             can_run_command(documents, combine, entry, edit_image_selected(documents))});
    }
}

bool is_command(std::string_view id) { return find_command(id) != nullptr; }

void add_tools(std::string_view query, std::vector<PaletteEntry>& entries) {
    const std::string_view tool_hint = tr("Tool");
    for (const engine::ToolGroup& group : engine::tool_groups()) {
        const bool group_ready = group.status.kind == engine::ToolStatus::Kind::Ready;
        const std::string_view title = tr(group.title);
        if (auto score = first_match(query, title, group.title)) {
            entries.push_back({*score, std::string(title), std::string(tool_hint), group.icon,
                               std::string(group.id), std::nullopt, group_ready});
        }
        for (const engine::ToolSection& section : group.sections) {
            for (const engine::Tool& tool : section.tools) {
                // A tool whose id is in the command table would otherwise appear twice, as
                // add_commands lists it too.
                if (is_command(tool.command)) continue;
                const std::string_view label = tr(tool.label);
                auto score = first_match(query, label, tool.label);
                if (!score) score = plus(match_command_query(tool.command, query), kIdMatchPenalty);
                if (!score) continue;
                // The extra 1 puts a tool behind a command or group that matches at the same
                // offset: with an empty query those score 0 and tools 1.
                entries.push_back({*score + 1, std::string(label), std::string(title), tool.icon,
                                   std::string(group.id), std::string(tool.command),
                                   tool.status.kind == engine::ToolStatus::Kind::Ready});
            }
        }
    }
}

}  // namespace

std::string palette_query_key(std::string_view query) {
    return text::fold_case(base::trim_white_space(query));
}

std::optional<std::uint64_t> match_command_query(std::string_view text, std::string_view query) {
    if (query.empty()) return 0;
    const std::string folded = folded_text(text);
    if (const std::size_t at = folded.find(query); at != std::string::npos) return at;
    // Tried after the whole phrase has failed, and pointless for a single word, which the search
    // above has covered.
    if (current_language().right_to_left && has_white_space(query)) {
        if (auto score = words_match(folded, query)) return score;
    }
    if (in_order(folded, query)) return kScatteredScore;
    return std::nullopt;
}

std::vector<PaletteEntry> collect_palette_entries(const Documents& documents,
                                                  const CombineState& combine,
                                                  std::string_view query) {
    std::vector<PaletteEntry> entries;
    add_commands(documents, combine, query, entries);
    add_tools(query, entries);
    // Equal rows keep the order they were added in, so commands stay ahead of groups. Cutting has
    // to wait until after the sort, or a good tool match added late would be lost.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PaletteEntry& a, const PaletteEntry& b) {
                         if (a.score != b.score) return a.score < b.score;
                         return a.enabled && !b.enabled;
                     });
    if (entries.size() > kPaletteRows) entries.resize(kPaletteRows);
    return entries;
}

}  // namespace ts::ui
