/*
 * The constructor opens the listener and starts one thread, which accepts connections one after
 * another and plays the same script on each. That thread publishes the request and the client's
 * close under one mutex, and the wait methods sleep on the matching condition variable. Neither
 * flag is ever reset, so once a request or a close was seen, later waits return at once. The
 * destructor raises the stop flag, joins the thread and only then closes the listener.
 */
#pragma once
// A scripted HTTP server on 127.0.0.1 (an ephemeral port) for the client's
// tests: per connection it reads one request, then plays its script of raw
// bytes, stalls and closes, and reports what it saw. Test code only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ts::local_ai::testing {

struct ScriptStep {
    // A close step ends the connection at once, so steps after it are not played; the same holds
    // for a stall.
    enum class Kind { send, stall_until_client_closes, close } kind;
    // Read for send steps alone.
    std::string bytes;
};

inline ScriptStep send_bytes(std::string bytes) {
    return {ScriptStep::Kind::send, std::move(bytes)};
}
inline ScriptStep stall() { return {ScriptStep::Kind::stall_until_client_closes, {}}; }

// A complete reply with a declared length.
inline std::string http_reply(int status, std::string_view body,
                              std::string_view extra_headers = "") {
    // Each extra header must bring its own line end, because only the blank line is added after
    // them. A status of 200 with the body "ok" declares a length of 2.
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           std::string(extra_headers) + "\r\n" + std::string(body);
}

class ScriptedServer {
  public:
    explicit ScriptedServer(std::vector<ScriptStep> script) : script_(std::move(script)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed address leaves the port at 0, which asks the system to pick a free one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        // The chosen port is known only after bind, so it is read back and turned into host byte
        // order.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the listener and the port are set, since the thread uses the listener
        // at once.
        thread_ = std::thread([this] { serve(); });
    }
    ~ScriptedServer() {
        // The flag comes before the join, or the thread would go on waiting for connections. The
        // listener is closed after it because the thread polls it until it ends.
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    std::uint16_t port() const { return port_; }

    // Waits (bounded) until the client closed its end after the script.
    bool wait_for_client_close(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        // Only a stall step sets this flag; with a script that has none the wait runs to its limit
        // and returns false.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return client_closed_; });
    }
    // Waits (bounded) until the server holds a whole request.
    bool wait_for_request(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return request_complete_; });
    }
    // Returns a copy taken under the lock. It is empty until a whole request has arrived, and a
    // later connection's request replaces it.
    std::string request() {
        const std::lock_guard lock(mutex_);
        return request_;
    }
    int connections() const { return connections_.load(); }

  private:
    // Polls in short slices so the destructor can always stop the thread.
    bool readable(int fd) {
        while (!stop_) {
            pollfd entry{fd, POLLIN, 0};
            // A hang-up or an error also counts as readable; the recv that follows then reports
            // it. A timeout or a failed poll goes round again, so a stop is noticed within about
            // 10 ms.
            if (::poll(&entry, 1, 10) > 0) return true;
        }
        return false;
    }

    void serve() {
        while (!stop_) {
            if (!readable(listener_)) return;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // Counted before anything is read, so a client that connects and sends nothing is
            // included.
            ++connections_;
            handle(fd);
            ::close(fd);
        }
    }

    // Collects bytes until the head and the declared body are there. With the blank line found at
    // 80 and a length of 5, it needs 80 + 4 + 5 = 89 bytes. The header name is matched in exactly
    // this case, and without it the body counts as empty. If the client closes early or the server
    // stops, nothing is published.
    void read_request(int fd) {
        std::string data;
        char buffer[4096];
        for (;;) {
            const std::size_t head_end = data.find("\r\n\r\n");
            if (head_end != std::string::npos) {
                std::size_t length = 0;
                const std::size_t at = data.find("Content-Length: ");
                // A match past the head belongs to the body and is ignored. The header name with
                // its colon and space is 16 characters long.
                if (at != std::string::npos && at < head_end)
                    length = std::stoul(data.substr(at + 16));
                if (data.size() >= head_end + 4 + length) break;
            }
            if (!readable(fd)) return;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        const std::lock_guard lock(mutex_);
        request_ = data;
        request_complete_ = true;
        changed_.notify_all();
    }

    // Reads and drops whatever the client still sends, until recv reports the end or an error. A
    // stop of the server leaves the flag unset.
    void await_client_close(int fd) {
        char buffer[4096];
        while (readable(fd)) {
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0) {
                const std::lock_guard lock(mutex_);
                client_closed_ = true;
                changed_.notify_all();
                return;
            }
        }
    }

    // The script is played even if no whole request came. Returning hands the socket back to
    // serve, which closes it.
    void handle(int fd) {
        read_request(fd);
        for (const auto& step : script_) {
            switch (step.kind) {
                // MSG_NOSIGNAL makes a send to a client that has gone return an error instead of
                // killing the test process with SIGPIPE.
                case ScriptStep::Kind::send:
                    ::send(fd, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
                    break;
                case ScriptStep::Kind::stall_until_client_closes:
                    await_client_close(fd);
                    return;
                case ScriptStep::Kind::close:
                    return;
            }
        }
    }

    std::vector<ScriptStep> script_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string request_;
    bool request_complete_ = false;
    bool client_closed_ = false;
    std::thread thread_;
};

// A port on which nothing listens: bound, then released.
inline std::uint16_t unused_port() {
    // Without a listen call a connection to this port is refused, as long as nobody else takes it
    // after the release.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace ts::local_ai::testing
