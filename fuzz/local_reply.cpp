// Raw reply bytes of the local model server through the head and body
// reader, the JSON reader, the model list and the chat reply checks.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>

#include "local_ai/chat_reply.hpp"
#include "local_ai/http_client.hpp"
#include "local_ai/local_client.hpp"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::local_ai;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
    // The writer closes its end when done, so the reader never waits long.
    std::thread writer([&] {
        std::size_t sent = 0;
        while (sent < size) {
            const ssize_t n = ::send(ends[1], data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(ends[1], SHUT_WR);
    });
    const auto reply = read_http_reply(ends[0], Milliseconds(2000), kMaxReplyBodyBytes, nullptr);
    ::close(ends[0]);
    writer.join();
    ::close(ends[1]);
    if (reply) require(reply->body.size() <= kMaxReplyBodyBytes);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto value = parse_reply_json(bytes);
    if (!value) return 0;
    if (const auto ids = read_model_list(*value)) {
        require(!ids->empty() && ids->size() <= kMaxModelIds);
        for (const auto& id : *ids) require(!id.empty() && id.size() <= kMaxModelIdBytes);
    }
    PreparedRequest request;
    request.excerpts = {{"S1", "p", "t"}};
    if (const auto answer = parse_chat_reply(*value, request))
        require(answer->text.size() <= kMaxAnswerBytes && !answer->blocks.empty());
    return 0;
}
