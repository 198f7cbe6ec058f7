/*
 * Sends one HTTP/1.1 request to a loopback port and reads the reply from the same socket.
 * HttpClient::send connects, writes the serialized request and hands the socket to
 * read_reply_until, which read_http_reply also uses for a socket that is already connected. The
 * reading steps share one ReplyReader: each consumes its bytes from the front of the buffer and
 * leaves the rest for the next, so head, body and trailers must be read in that order. Waiting
 * goes through wait_for, whose result the callers map to an HttpFailure.
 */
#include "local_ai/http_client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "base/owned_fd.hpp"

namespace ts::local_ai {

namespace {

using Clock = std::chrono::steady_clock;

// Bounds the search for the end of a head, and also for the end of a chunk-size or trailer line,
// so a server that never ends one cannot grow the buffer without limit.
constexpr std::size_t kMaxHeadBytes = 16384;
constexpr std::size_t kReadSliceBytes = 16384;

enum class WaitResult { ready, timed_out, cancelled, failed };

// Waits for `events` on the socket in slices of at most 40 ms, reading the
// cancel flag first in every pass.
WaitResult wait_for(int fd, short events, Clock::time_point deadline,
                    const std::atomic<bool>* cancel) {
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return WaitResult::cancelled;
        const auto now = Clock::now();
        if (now >= deadline) return WaitResult::timed_out;
        // Rounds up, so 0.3 ms left becomes a 1 ms wait; rounding down would give poll a zero
        // time-out and spin until the deadline.
        const auto left = std::chrono::ceil<Milliseconds>(deadline - now);
        const auto slice = std::min(left, kCancelPollInterval);
        pollfd entry{fd, events, 0};
        const int n = ::poll(&entry, 1, static_cast<int>(slice.count()));
        if (n < 0) {
            // A signal cut the wait short. The next pass works out the remaining time anew, so the
            // deadline does not move.
            if (errno == EINTR) continue;
            return WaitResult::failed;
        }
        // Error and hang-up events also count as ready; the recv, send or getsockopt that follows
        // finds the actual error. A result of 0 only ends this slice, so the loop checks flag and
        // deadline again.
        if (n > 0) return WaitResult::ready;
    }
}

// The request's bytes in a buffer of their own, wiped when done: they may
// hold the bearer token.
class RequestBytes {
  public:
    // Runs one list of pieces twice, first to add up the sizes and then to copy into a single
    // allocation of exactly that size. A string grown by appending could leave earlier copies of
    // the token in freed memory, where the destructor's wipe would not reach them.
    explicit RequestBytes(const HttpRequest& request) {
        const std::string port = std::to_string(request.port);
        const std::string length = std::to_string(request.body.size());
        // Only a POST carries Content-Length and a body: an empty POST body still sends
        // Content-Length: 0, and a body set on another method is not sent.
        const bool has_body = request.method == "POST";
        auto each_piece = [&](auto&& add) {
            add(request.method), add(" "), add(request.path), add(" HTTP/1.1\r\n");
            add("Host: 127.0.0.1:"), add(port), add("\r\n");
            add("Accept: */*\r\n");
            // Asks the server to close after its reply, which fits one connection per request and
            // lets an unframed body end at the close.
            add("Connection: close\r\n");
            for (const auto& header : request.headers)
                add(header.name), add(": "), add(header.value), add("\r\n");
            if (has_body) add("Content-Length: "), add(length), add("\r\n");
            add("\r\n");
            if (has_body) add(request.body);
        };
        each_piece([&](std::string_view piece) { size_ += piece.size(); });
        data_ = std::make_unique<char[]>(size_);
        std::size_t at = 0;
        each_piece([&](std::string_view piece) {
            std::memcpy(data_.get() + at, piece.data(), piece.size());
            at += piece.size();
        });
    }
    // Not copyable, so the bytes stay in the one buffer that the destructor wipes.
    RequestBytes(const RequestBytes&) = delete;
    RequestBytes& operator=(const RequestBytes&) = delete;
    ~RequestBytes() { OPENSSL_cleanse(data_.get(), size_); }
    // Points into data_, so it must not outlive this object.
    std::string_view view() const { return {data_.get(), size_}; }

  private:
    std::unique_ptr<char[]> data_;
    // Must start at 0, since the constructor's first pass adds to it.
    std::size_t size_ = 0;
};

// An orderly close is kept apart from a failure because it completes an unframed body but cuts
// short everything else.
enum class ReadResult { data, closed, timed_out, cancelled, failed };

// One connection's reading side: bytes received but not yet consumed.
class ReplyReader {
  public:
    ReplyReader(int fd, Clock::time_point deadline, const std::atomic<bool>* cancel)
        : fd_(fd), deadline_(deadline), cancel_(cancel) {}

    // The parsing functions search and consume this directly; only fill() appends to it.
    std::string buffer;

    // Waits, then takes at most one read of up to 16384 bytes. Callers loop until the buffer holds
    // what they need, because a result of data does not promise that bytes were added.
    ReadResult fill() {
        const WaitResult waited = wait_for(fd_, POLLIN, deadline_, cancel_);
        if (waited == WaitResult::cancelled) return ReadResult::cancelled;
        if (waited == WaitResult::timed_out) return ReadResult::timed_out;
        if (waited == WaitResult::failed) return ReadResult::failed;
        char chunk[kReadSliceBytes];
        for (;;) {
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n > 0) {
                buffer.append(chunk, static_cast<std::size_t>(n));
                return ReadResult::data;
            }
            if (n == 0) return ReadResult::closed;
            if (errno == EINTR) continue;
            // The socket may have nothing to give after all. Reporting data makes the caller find
            // too little in the buffer and call fill() again, which goes back to waiting under the
            // same deadline.
            if (errno == EAGAIN || errno == EWOULDBLOCK) return ReadResult::data;
            return ReadResult::failed;
        }
    }

  private:
    int fd_;
    Clock::time_point deadline_;
    const std::atomic<bool>* cancel_;
};

// Bad framing is recorded rather than failing the parse, so a reply outside 2xx still gives its
// status; only read_body acts on the flag.
struct ReplyHead {
    int status = 0;
    std::optional<std::uint64_t> content_length;
    bool chunked = false;
    bool framing_invalid = false;
};

// Folds A to Z only, whatever the locale. The sizes are compared first because std::equal reads as
// many characters from b as a has.
bool equals_ascii_ci(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

std::string_view trim_ows(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Tests before adding, as a wrapped sum would be small and pass a size check.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// Digits only; saturates instead of overflowing.
std::optional<std::uint64_t> parse_decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Once saturated, the value stays at UINT64_MAX through all later digits, so a 23-digit
        // length still compares as too large.
        value = value > UINT64_MAX / 10 ? UINT64_MAX : value * 10;
        value = saturating_add(value, static_cast<std::uint64_t>(c - '0'));
    }
    return value;
}

// Parses the head in `text` (without its blank line); none when malformed.
std::optional<ReplyHead> parse_head(std::string_view text) {
    ReplyHead head;
    bool first = true;
    // The flag lets an empty text through once, so it is refused as a bad status line instead of
    // giving a head with status 0.
    while (!text.empty() || first) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            first = false;
            // Works by fixed positions: in "HTTP/1.1 200 OK" the space is at index 8, the code at
            // 9 to 11 and the next space at 12. The shortest accepted line has 12 characters and
            // no reason phrase.
            if (!line.starts_with("HTTP/1.") || line.size() < 12 || line[8] != ' ') return {};
            const std::string_view code = line.substr(9, 3);
            if (line.size() > 12 && line[12] != ' ') return {};
            const auto status = parse_decimal(code);
            if (!status || code.size() != 3) return {};
            head.status = static_cast<int>(*status);
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return {};
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trim_ows(line.substr(colon + 1));
        if (equals_ascii_ci(name, "Content-Length")) {
            const auto length = parse_decimal(value);
            // Repeated equal lengths are accepted; differing ones leave the body's end unclear.
            if (!length || (head.content_length && *head.content_length != *length))
                head.framing_invalid = true;
            else
                head.content_length = length;
        } else if (equals_ascii_ci(name, "Transfer-Encoding")) {
            // Only the single coding chunked can be decoded here, so a value such as "gzip,
            // chunked" marks the framing invalid.
            if (equals_ascii_ci(value, "chunked"))
                head.chunked = true;
            else
                head.framing_invalid = true;
        }
    }
    return head;
}

// After the head has arrived, a time-out, an early close and a socket error all mean an unreadable
// body; only a cancel keeps its own result.
HttpFailure body_failure(ReadResult result) {
    return result == ReadResult::cancelled ? HttpFailure::cancelled : HttpFailure::body_unreadable;
}

// Takes one line (without CR LF) from the reader, reading more as needed.
std::expected<std::string, HttpFailure> take_line(ReplyReader& reader) {
    for (;;) {
        const std::size_t eol = reader.buffer.find("\r\n");
        if (eol != std::string::npos) {
            std::string line = reader.buffer.substr(0, eol);
            // Removes the CR LF too, so the buffer starts at the next line or at the chunk's data.
            reader.buffer.erase(0, eol + 2);
            return line;
        }
        // A chunk-size or trailer line is short; a long one is malformed.
        if (reader.buffer.size() > kMaxHeadBytes)
            return std::unexpected(HttpFailure::body_unreadable);
        const ReadResult result = reader.fill();
        if (result != ReadResult::data) return std::unexpected(body_failure(result));
    }
}

std::optional<std::uint64_t> parse_chunk_size(std::string_view line) {
    // Cuts off a chunk extension: "1a;x=y" leaves "1a", which gives 26. Without a semicolon find
    // returns npos and substr keeps the whole line.
    line = trim_ows(line.substr(0, line.find(';')));
    if (line.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : line) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // Shifting a value above UINT64_MAX >> 4 would lose its top bits; saturating makes it fail
        // the size cap instead of looking small.
        value = value > (UINT64_MAX >> 4) ? UINT64_MAX : (value << 4) | std::uint64_t(digit);
    }
    return value;
}

std::expected<std::string, HttpFailure> read_chunked_body(ReplyReader& reader,
                                                          std::size_t max_body) {
    std::string body;
    for (;;) {
        auto line = take_line(reader);
        if (!line) return std::unexpected(line.error());
        const auto size = parse_chunk_size(*line);
        if (!size) return std::unexpected(HttpFailure::body_unreadable);
        if (*size == 0) break;
        // Applies the cap before the chunk's data is read: with 32768 bytes held and a cap of
        // 65536, a chunk of 32769 is refused from its size line alone.
        if (saturating_add(body.size(), *size) > max_body)
            return std::unexpected(HttpFailure::body_too_large);
        const std::size_t want = static_cast<std::size_t>(*size) + 2;  // data and CR LF
        while (reader.buffer.size() < want) {
            const ReadResult result = reader.fill();
            if (result != ReadResult::data) return std::unexpected(body_failure(result));
        }
        // Any other two bytes here mean that the declared size and the data disagree.
        if (reader.buffer.compare(want - 2, 2, "\r\n") != 0)
            return std::unexpected(HttpFailure::body_unreadable);
        body.append(reader.buffer, 0, want - 2);
        reader.buffer.erase(0, want);
    }
    // Trailer fields up to the blank line are skipped.
    for (;;) {
        // The body is returned only after the blank line, so a connection cut within the trailers
        // fails the whole reply.
        auto line = take_line(reader);
        if (!line) return std::unexpected(line.error());
        if (line->empty()) return body;
    }
}

std::expected<std::string, HttpFailure> read_body(ReplyReader& reader, const ReplyHead& head,
                                                  std::size_t max_body) {
    if (head.framing_invalid) return std::unexpected(HttpFailure::body_unreadable);
    // Chunked framing wins when a Content-Length is present as well.
    if (head.chunked) return read_chunked_body(reader, max_body);
    if (head.content_length) {
        // Compared in 64 bits before the cast to size_t, so a saturated length is refused without
        // reading any body.
        if (*head.content_length > max_body) return std::unexpected(HttpFailure::body_too_large);
        const auto length = static_cast<std::size_t>(*head.content_length);
        while (reader.buffer.size() < length) {
            const ReadResult result = reader.fill();
            if (result != ReadResult::data) return std::unexpected(body_failure(result));
        }
        // Drops bytes beyond the declared length; the connection carries no second reply that
        // could need them.
        reader.buffer.resize(length);
        return std::move(reader.buffer);
    }
    // No framing: the body ends when the server closes the connection.
    for (;;) {
        // Checked before each further read, so a server that keeps sending is stopped soon after
        // the cap and not only at the deadline.
        if (reader.buffer.size() > max_body) return std::unexpected(HttpFailure::body_too_large);
        const ReadResult result = reader.fill();
        if (result == ReadResult::closed) break;
        if (result != ReadResult::data) return std::unexpected(body_failure(result));
    }
    if (reader.buffer.size() > max_body) return std::unexpected(HttpFailure::body_too_large);
    return std::move(reader.buffer);
}

// Reads heads until one that is not 1xx; its status and framing.
std::expected<ReplyHead, HttpFailure> read_final_head(ReplyReader& reader) {
    for (;;) {
        std::size_t end;
        while ((end = reader.buffer.find("\r\n\r\n")) == std::string::npos) {
            if (reader.buffer.size() > kMaxHeadBytes)
                return std::unexpected(HttpFailure::no_response);
            const ReadResult result = reader.fill();
            if (result == ReadResult::cancelled) return std::unexpected(HttpFailure::cancelled);
            if (result != ReadResult::data) return std::unexpected(HttpFailure::no_response);
        }
        // One read can bring the blank line together with more than the limit, so the position
        // found is checked as well.
        if (end > kMaxHeadBytes) return std::unexpected(HttpFailure::no_response);
        // Parsing must come before the erase, because the view points into the buffer. ReplyHead
        // keeps no view, so it survives. Erasing end + 4 also removes the blank line and leaves
        // the body's first byte in front.
        const auto head = parse_head(std::string_view(reader.buffer).substr(0, end));
        reader.buffer.erase(0, end + 4);
        if (!head) return std::unexpected(HttpFailure::no_response);
        // An interim head has no body, so the next head starts at the front of the buffer.
        if (head->status >= 100 && head->status < 200) continue;
        return *head;
    }
}

std::expected<base::OwnedFd, HttpFailure> connect_loopback(std::uint16_t port,
                                                           Clock::time_point deadline,
                                                           const std::atomic<bool>* cancel) {
    base::OwnedFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.valid()) return std::unexpected(HttpFailure::no_response);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    // A non-blocking connect that is still under way reports EINPROGRESS; other errors are final.
    if (errno != EINPROGRESS) return std::unexpected(HttpFailure::no_response);
    const WaitResult waited = wait_for(fd.get(), POLLOUT, deadline, cancel);
    if (waited == WaitResult::cancelled) return std::unexpected(HttpFailure::cancelled);
    if (waited != WaitResult::ready) return std::unexpected(HttpFailure::no_response);
    // Becoming writable only means that the attempt has ended. SO_ERROR tells how, so a refused
    // port is found here and not at the first send.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        return std::unexpected(HttpFailure::no_response);
    return fd;
}

std::expected<void, HttpFailure> send_all(int fd, std::string_view bytes,
                                          Clock::time_point deadline,
                                          const std::atomic<bool>* cancel) {
    while (!bytes.empty()) {
        const WaitResult waited = wait_for(fd, POLLOUT, deadline, cancel);
        if (waited == WaitResult::cancelled) return std::unexpected(HttpFailure::cancelled);
        if (waited != WaitResult::ready) return std::unexpected(HttpFailure::no_response);
        // MSG_NOSIGNAL makes a closed peer an error result instead of a SIGPIPE, which by default
        // ends the process. The call may take only part of the bytes, and the loop goes on with
        // the rest.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return std::unexpected(HttpFailure::no_response);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::expected<HttpResponse, HttpFailure> read_reply_until(int fd, Clock::time_point deadline,
                                                          std::size_t max_body,
                                                          const std::atomic<bool>* cancel) {
    ReplyReader reader(fd, deadline, cancel);
    auto head = read_final_head(reader);
    if (!head) return std::unexpected(head.error());
    HttpResponse response;
    response.status = head->status;
    // A status outside 2xx is not a failure at this level: the caller gets it with an empty body
    // and must check it.
    if (head->status < 200 || head->status > 299) return response;  // never read
    auto body = read_body(reader, *head, max_body);
    if (!body) return std::unexpected(body.error());
    response.body = std::move(*body);
    return response;
}

}  // namespace

std::expected<HttpResponse, HttpFailure> read_http_reply(int fd, Milliseconds timeout,
                                                         std::size_t max_body,
                                                         const std::atomic<bool>* cancel) {
    return read_reply_until(fd, Clock::now() + timeout, max_body, cancel);
}

std::expected<HttpResponse, HttpFailure> HttpClient::send(const HttpRequest& request,
                                                          const std::atomic<bool>* cancel) const {
    const auto start = Clock::now();
    const auto connect_deadline = start + settings_.connect_timeout;
    auto fd = connect_loopback(request.port, connect_deadline, cancel);
    if (!fd) return std::unexpected(fd.error());

    // The request's time starts once the connection is up. With the default settings a call can
    // thus take up to 3000 ms to connect and then 180000 ms for sending and reading together.
    const auto deadline = Clock::now() + request.timeout.value_or(settings_.request_timeout);
    {
        // The block ends before the reply is awaited, so the token's bytes are wiped before a wait
        // that can last minutes.
        const RequestBytes bytes(request);
        if (auto sent = send_all(fd->get(), bytes.view(), deadline, cancel); !sent)
            return std::unexpected(sent.error());
    }
    return read_reply_until(fd->get(), deadline, settings_.max_body_bytes, cancel);
}

}  // namespace ts::local_ai
