#pragma once
// The Word count dialog's options and the count it shows or awaits: the
// request key, the running worker and the last answer. The App owns them;
// dropping a running count cancels it and joins its thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "engine/engine.hpp"
#include "ui/word_count_ui/word_count_job.hpp"

namespace ts::ui {

struct WordCountOptions {
    bool current_page_only = false;
    bool exclude_tables = false;
    bool exclude_code = false;
    bool exclude_images = false;
};

// Anything that changes the answer.
struct WordCountKey {
    std::optional<std::uint64_t> page;  // none: the whole document
    engine::DocumentId document = 0;
    std::uint64_t edit_count = 0;
    bool exclude_tables = false;
    bool exclude_code = false;
    bool exclude_images = false;
    friend bool operator==(const WordCountKey&, const WordCountKey&) = default;
};

struct RunningWordCount {
    WordCountKey key;
    js::ChannelReceiver<WordCountAnswer> receiver;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::shared_ptr<std::atomic<std::uint64_t>> progress;
    std::jthread thread;  // declared last: joined before the rest goes

    RunningWordCount(WordCountKey key, js::ChannelReceiver<WordCountAnswer> receiver)
        : key(key),
          receiver(std::move(receiver)),
          cancel(std::make_shared<std::atomic<bool>>(false)),
          progress(std::make_shared<std::atomic<std::uint64_t>>(0)) {}
    RunningWordCount(const RunningWordCount&) = delete;
    RunningWordCount& operator=(const RunningWordCount&) = delete;
    ~RunningWordCount() { cancel->store(true); }
};

// What runs on the worker thread; tests put a slower one in.
using WordCountBody = std::function<void(WordCountJob)>;

struct WordCountRequest {
    std::optional<WordCountKey> last_key;
    std::unique_ptr<RunningWordCount> worker;
    std::optional<WordCountAnswer> result;
    WordCountBody body = run_word_count;
};

// The Word count dialog's options and the count it shows.
struct WordCount {
    WordCountOptions options;
    WordCountRequest request;
};

}  // namespace ts::ui
