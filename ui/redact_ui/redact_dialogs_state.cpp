/*
 * Turns the search dialog's fields into a query for the chosen mode, counts the ticked matches and
 * words the result.
 */
#include "ui/redact_ui/redact_dialogs_state.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/white_space.hpp"
#include "redact/text_search.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

std::optional<RedactSearchQuery> redact_search_query(const RedactDialogs& state) {
    RedactSearchQuery query;
    query.case_sensitive = state.redact_search_case_sensitive;
    query.whole_words = state.redact_search_whole_words;
    switch (state.redact_search_mode) {
        case RedactionSearchMode::SingleWord:
            // Trimming only decides whether the query is blank; the text handed on keeps its
            // spaces.
            if (base::trim_white_space(state.redact_search_query).empty()) return std::nullopt;
            query.words = {state.redact_search_query};
            return query;
        case RedactionSearchMode::WordList:
            query.words = redact::parse_search_terms(state.redact_search_words);
            // Judged after parsing, so text that yields no terms counts as nothing to search for.
            if (query.words.empty()) return std::nullopt;
            return query;
        case RedactionSearchMode::Pattern:
            query.pattern = state.redact_search_pattern;
            return query;
    }
    // Reached only when the mode holds a value outside the three enumerators.
    return std::nullopt;
}

std::uint64_t chosen_hit_count(const RedactSearchHits& hits) {
    // Counts entries equal to 1 exactly, so a chosen match must be stored as 1, not as another
    // non-zero value.
    return static_cast<std::uint64_t>(std::count(hits.chosen.begin(), hits.chosen.end(), 1));
}

std::string redact_search_result_text(std::uint64_t marks) {
    if (marks == 0) return std::string(tr("No matches."));
    return fill_placeholders(tr("{n} match(es) marked for redaction."),
                             {{"n", fmt::to_string(marks)}});
}

}  // namespace ts::ui
