/*
 * Cuts joined content back into one buffer per stream while applying the edits.
 * splice_content_streams moves a cursor forward over the edits, copying the untouched bytes before
 * each one and then appending its replacement. Both steps append to the end of a buffer, so
 * everything before a position has to be copied before anything is inserted there.
 */
#include "content/splice.hpp"

#include <algorithm>

#include "content/content_parser.hpp"

namespace ts::content {

namespace {

class StreamSplicer {
  public:
    explicit StreamSplicer(const JoinedContent& joined)
        : joined_(joined), buffers_(joined.stream_ends.size()) {
        const std::size_t length = joined.bytes.size();
        for (std::size_t i = 0; i < buffers_.size(); ++i) {
            buffers_[i].reserve(std::min(own_end(i), length) - std::min(own_start(i), length));
        }
    }

    // Copies the untouched bytes [from, to) into the streams that own them.
    void copy(std::size_t from, std::size_t to) {
        while (from < to && stream_ < buffers_.size()) {
            const std::size_t start = own_start(stream_);
            const std::size_t end = own_end(stream_);
            const std::size_t a = std::max(from, start);
            const std::size_t b = std::min(to, end);
            if (a < b) {
                buffers_[stream_].insert(buffers_[stream_].end(),
                                         joined_.bytes.begin() + static_cast<std::ptrdiff_t>(a),
                                         joined_.bytes.begin() + static_cast<std::ptrdiff_t>(b));
            }
            // The stream stays current while `to` is short of its end, since a later copy may
            // still add to it. With ends {2, 4}, copying [0, 1) stays on stream 0, while copying
            // [0, 2) moves on to stream 1.
            if (to < joined_.stream_ends[stream_]) return;
            from = std::max(from, joined_.stream_ends[stream_]);
            ++stream_;
        }
    }

    void insert(std::size_t at, const cos::Bytes& bytes) {
        cos::Bytes& buffer = buffers_[content_stream_at(joined_, at)];
        buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    }

    std::vector<cos::Bytes> take() { return std::move(buffers_); }

  private:
    std::size_t own_start(std::size_t i) const { return i == 0 ? 0 : joined_.stream_ends[i - 1]; }
    // Stream i's own bytes end before its separator.
    std::size_t own_end(std::size_t i) const {
        const std::size_t end = joined_.stream_ends[i];
        // An end of 0 would wrap when the separator is taken off. The maximum keeps the length
        // from going below zero: with ends {2, 2}, stream 1 runs from 2 to 2, not to 1.
        return std::max(own_start(i), end == 0 ? 0 : end - 1);
    }

    const JoinedContent& joined_;
    std::vector<cos::Bytes> buffers_;
    std::size_t stream_ = 0;  // streams before it are complete
};

}  // namespace

std::vector<cos::Bytes> splice_content_streams(const JoinedContent& joined,
                                               std::vector<ContentEdit> edits) {
    if (joined.stream_ends.empty()) return {};
    const std::size_t length = joined.bytes.size();
    StreamSplicer splicer(joined);
    std::size_t cursor = 0;
    for (const ContentEdit& edit : edits) {
        // Clamping to the cursor keeps an edit from going back over finished bytes: after an edit
        // of [0, 2), one that starts at 1 starts at 2 instead.
        const std::size_t start = std::clamp(edit.start, cursor, length);
        splicer.copy(cursor, start);
        if (!edit.replacement.empty()) splicer.insert(start, edit.replacement);
        cursor = std::clamp(edit.end, start, length);
    }
    splicer.copy(cursor, length);
    return splicer.take();
}

}  // namespace ts::content
