#pragma once
// The Word count dialog: its options, the count it keeps running for them
// on a worker thread, and the totals it shows.
#include <span>

#include "ui/requests/area_scope.hpp"
#include "ui/word_count_ui/word_count_job.hpp"
#include "ui/word_count_ui/word_count_request.hpp"

namespace ts::ui {

// What a count that ended without an answer shows, translated.
inline constexpr const char* kWordCountStopped = "Word counting stopped unexpectedly.";

// The dialog, over the program's record of the word count, and the command
// that opens it.
std::span<const DialogEntry<WordCount>> word_count_dialogs();
std::span<const AreaCommand<WordCount>> word_count_commands();

// While another dialog or none is open: the running count is cancelled
// (and still waited for), and the key and answer are forgotten.
void forget_word_count(WordCountRequest& request);

// The rows of the grid "word-count-totals", which the caller opens.
void word_count_totals_grid(const WordCountResult& result);

}  // namespace ts::ui
