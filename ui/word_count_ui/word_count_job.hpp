#pragma once
// The word count worker: counts the words and characters of a document's
// pages from a detached copy of it, optionally leaving out tagged tables,
// code and image text, and sends one answer.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "js/script_channel.hpp"
#include "render/render_request.hpp"

namespace ts::ui {

struct PageWordCount {
    std::uint64_t page_index = 0;
    std::uint64_t words = 0;
    std::uint64_t characters = 0;
    std::uint64_t characters_without_spaces = 0;
    friend bool operator==(const PageWordCount&, const PageWordCount&) = default;
};

// Sums saturate at the largest value.
struct WordCountResult {
    std::vector<PageWordCount> pages;  // one per distinct counted page
    std::uint64_t words = 0;
    std::uint64_t characters = 0;
    std::uint64_t characters_without_spaces = 0;
    std::uint64_t empty_pages = 0;  // pages with only white space
    bool unclassified = false;      // tagged content kept because it could not be classified
    friend bool operator==(const WordCountResult&, const WordCountResult&) = default;
};

// The result, or the failure text.
using WordCountAnswer = std::expected<WordCountResult, std::string>;

struct WordCountJob {
    explicit WordCountJob(js::ChannelSender<WordCountAnswer> sender) : result(std::move(sender)) {}

    js::ChannelSender<WordCountAnswer> result;
    // The document as the renderer reads it.
    cos::SharedBytes document;
    render::RenderOptions options;
    std::uint64_t page_count = 0;
    std::vector<std::uint64_t> pages;                      // 0-based, in counting order
    std::shared_ptr<std::atomic<std::uint64_t>> progress;  // pages read so far
    std::function<void()> repaint;                         // any thread
    std::shared_ptr<std::atomic<bool>> cancel;
    bool exclude_tables = false;
    bool exclude_code = false;
    bool exclude_images = false;
};

// Adds the page's counts to the sums (saturating) and appends it.
void add_page_count(WordCountResult& result, const PageWordCount& page);

// The count itself, without sending.
WordCountAnswer count_words(const WordCountJob& job);

// The worker body: count_words, then its answer on the channel (a closed
// receiving end is ignored). The document is released before the send.
void run_word_count(WordCountJob job);

}  // namespace ts::ui
