#pragma once
// What the redaction dialogs keep while the program runs: Mark Page Range's
// choice, Find text and redact's text, options, mode and last result, and
// the search running on its worker.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/engine.hpp"
#include "js/script_channel.hpp"
#include "redact/patterns.hpp"
#include "ui/redact_ui/redact_prefs.hpp"
#include "ui/redact_ui/redaction_search.hpp"

namespace ts::ui {

enum class RedactionSearchMode : std::uint8_t { SingleWord = 0, WordList = 1, Pattern = 2 };
using RedactionPattern = redact::PatternKind;

struct RedactSearchResult {
    std::uint64_t marks = 0;
    std::uint64_t unsearched_pages = 0;
};

// A search under way: its answer arrives once, on the channel.
struct RunningRedactSearch {
    engine::DocumentId document = 0;
    RedactPrefs props;  // the look of the marks it makes, as the run started
    std::string author;
    std::uint64_t page_count = 0;
    std::shared_ptr<std::atomic<std::uint64_t>> progress;
    std::shared_ptr<std::atomic<bool>> cancel;
    js::ChannelReceiver<RedactSearchFindings> receiver;
    std::jthread thread;  // declared last: joined before the rest goes

    explicit RunningRedactSearch(js::ChannelReceiver<RedactSearchFindings> receiver)
        : receiver(std::move(receiver)) {}
    RunningRedactSearch(const RunningRedactSearch&) = delete;
    RunningRedactSearch& operator=(const RunningRedactSearch&) = delete;
    ~RunningRedactSearch() {
        if (cancel) cancel->store(true);
    }
};

// The matches of the last search, listed to be checked before any is marked.
struct RedactSearchHits {
    engine::DocumentId document = 0;
    RedactPrefs props;
    std::string author;
    std::vector<FoundMark> marks;
    std::vector<char> chosen;  // one per mark: whether "Mark" marks it
    std::uint64_t unsearched_pages = 0;
};

struct RedactDialogs {
    // Mark Page Range.
    bool redact_pages_current_only = true;
    std::uint64_t redact_pages_from = 1;  // page numbers from 1
    std::uint64_t redact_pages_to = 1;
    // Find text and redact.
    std::string redact_search_query;
    std::string redact_search_words;  // one word or phrase a line
    bool redact_search_case_sensitive = false;
    bool redact_search_whole_words = false;
    RedactionSearchMode redact_search_mode = RedactionSearchMode::SingleWord;
    RedactionPattern redact_search_pattern = RedactionPattern::PhoneNumbers;
    std::optional<RedactSearchResult> redact_search_result;
    std::optional<RedactSearchHits> hits;  // found, not marked yet
    bool mark_requested = false;           // the confirm marks the chosen hits, not a search
    bool marked_any = false;               // Cancel reads "Close" once marks were made
    bool word_list_import = false;         // "Import…" of the word list, this frame
    std::unique_ptr<RunningRedactSearch> search;
};

// What the current mode searches for; none when it has nothing to look for
// (a blank query, an empty word list).
std::optional<RedactSearchQuery> redact_search_query(const RedactDialogs& state);

// How many of the listed matches are chosen.
std::uint64_t chosen_hit_count(const RedactSearchHits& hits);

// "{n} match(es) marked for redaction." or "No matches.", translated.
std::string redact_search_result_text(std::uint64_t marks);

}  // namespace ts::ui
