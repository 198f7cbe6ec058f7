#pragma once
// A small HTTP/1.1 client for the local model server: plain TCP to
// 127.0.0.1 only, no proxy, no redirects, one fresh connection per request,
// exact deadlines, a cap on the body and a cancel flag read every 40 ms.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ts::local_ai {

using Milliseconds = std::chrono::milliseconds;

inline constexpr Milliseconds kCancelPollInterval{40};
inline constexpr std::size_t kMaxReplyBodyBytes = 65536;

struct HttpClientSettings {
    Milliseconds connect_timeout{3000};
    Milliseconds request_timeout{180000};  // from sending until the body's last byte
    std::size_t max_body_bytes = kMaxReplyBodyBytes;
};

struct HttpHeader {
    std::string_view name;
    std::string_view value;
};

struct HttpRequest {
    std::string_view method;
    std::string_view path;
    std::uint16_t port = 0;
    std::vector<HttpHeader> headers;
    std::string_view body;
    // Overrides the client's request time-out for this request.
    std::optional<Milliseconds> timeout;
};

enum class HttpFailure {
    no_response,      // nothing usable arrived before a response head
    body_too_large,   // declared or actual body above the cap
    body_unreadable,  // closed early, malformed framing, time-out during the body
    cancelled,
};

struct HttpResponse {
    int status = 0;
    std::string body;  // read only for 2xx replies
};

// Reads one reply (1xx heads skipped) from a connected socket within
// `timeout`; the body is read only for 2xx and bounded by `max_body`.
std::expected<HttpResponse, HttpFailure> read_http_reply(int fd, Milliseconds timeout,
                                                         std::size_t max_body,
                                                         const std::atomic<bool>* cancel);

class HttpClient {
  public:
    explicit HttpClient(HttpClientSettings settings) : settings_(settings) {}
    // Sends the request once and gives the reply; the connection is closed
    // when this returns, whatever the outcome.
    std::expected<HttpResponse, HttpFailure> send(const HttpRequest& request,
                                                  const std::atomic<bool>* cancel) const;

  private:
    HttpClientSettings settings_;
};

}  // namespace ts::local_ai
