/*
 * Checks the local client from its settings to its sentences, mostly by running post_local_request
 * against a ScriptedServer that plays fixed reply bytes or stalls. The tables pair an input or
 * reply with the exact text expected, and the server's recorded request and connection count show
 * what went over the wire. The parser, the model-list filter and the default deadlines are tested
 * directly, without a server.
 */
#include "local_ai/local_client.hpp"

#include <gtest/gtest.h>

#include "local_ai/testing/scripted_server.hpp"

namespace ts::local_ai {
namespace {

using testing::http_reply;
using testing::ScriptedServer;
using testing::send_bytes;
using testing::stall;

// These texts are repeated because the client's own constants are private to its source file. A
// change of wording must be made in both places.
constexpr std::string_view kCannotReach =
    "Cannot reach the local model server, or the request timed out. Start LM Studio's local "
    "server, check its port and load a chat model.";
constexpr std::string_view kTooLarge = "The local server response exceeded the 64 KiB limit.";
constexpr std::string_view kUnreadable = "Could not finish reading the local response.";
constexpr std::string_view kInvalidJson = "The local server returned invalid JSON.";

// The defaults describe a valid setup without a token, so each test names only what it varies.
ConnectionSettings settings_for(std::uint16_t port, std::string_view token = "",
                                std::string model = "qwen") {
    ConnectionSettings settings;
    settings.port = port;
    settings.api_token = SecretText(token);
    settings.model = std::move(model);
    return settings;
}

// The payload has line breaks and quotes, so the wire test can see them escaped inside the JSON
// string.
PreparedRequest chat_request() {
    PreparedRequest request;
    request.payload = "{\n  \"question\": \"Why?\"\n}";
    return request;
}

// The marker differs from all the sentences, so an unexpected success shows up as a readable
// mismatch.
std::string error_of(const std::expected<nlohmann::json, std::string>& result) {
    return result ? std::string("<value>") : result.error();
}

TEST(LocalClientSystemInstruction, IsTheFixedTextOf644Bytes) {
    // The text is joined from several literals, where a lost space at a seam is easy to miss; the
    // byte count catches it. An intended edit must update the number.
    EXPECT_EQ(SYSTEM_INSTRUCTION.size(), 644u);
    EXPECT_TRUE(SYSTEM_INSTRUCTION.starts_with("Answer the user's question using only"));
    EXPECT_TRUE(SYSTEM_INSTRUCTION.ends_with("Answer in the user's language."));
}

TEST(LocalClientChecks, RefuseBadInputsBeforeConnecting) {
    ScriptedServer server({send_bytes(http_reply(200, "{}"))});
    const PreparedRequest request = chat_request();
    struct Case {
        // Only 0 is used as it stands; any other value is replaced by the server's real port in
        // the loop.
        std::uint16_t port;
        std::string token;
        std::string model;
        bool chat;
        std::string_view expected;  // empty: the request goes out
    } cases[] = {
        {0, "bad\ttoken", "m", true, "Choose a local server port from 1 to 65535."},
        {1, std::string(4097, 'a'), "m", false, "Invalid authentication token."},
        {1, "tab\there", "m", false, "Invalid authentication token."},
        {1, "line\nfeed", "m", false, "Invalid authentication token."},
        {1, "next\xC2\x85line", "m", false, "Invalid authentication token."},
        {1, "", "", true, "Choose a model returned by the local server."},
        {1, "", "   ", true, "Choose a model returned by the local server."},
        {1, "", std::string(257, 'm'), true, "Choose a model returned by the local server."},
        {1, "", "m\x7f", true, "Choose a model returned by the local server."},
    };
    // The first row has both port 0 and a bad token and expects the port sentence, which fixes the
    // order of the checks. The lengths 4097 and 257 are one above the limits, and C2 85 encodes
    // U+0085, a control character outside ASCII.
    for (const auto& c : cases) {
        const auto settings = settings_for(c.port == 0 ? 0 : server.port(), c.token, c.model);
        EXPECT_EQ(error_of(post_local_request(settings, c.chat ? &request : nullptr, nullptr)),
                  c.expected)
            << c.token.substr(0, 20) << " / " << c.model.substr(0, 20);
    }
    // A reply was ready, so a count of 0 shows that each case was refused before connecting.
    EXPECT_EQ(server.connections(), 0);
}

// The counterpart of the refusals: 4096 and 256 bytes are exactly at the limits and must pass.
TEST(LocalClientChecks, AcceptLimitTokensAndModels) {
    const PreparedRequest request = chat_request();
    struct Case {
        std::string token;
        std::string model;
    } cases[] = {{std::string(4096, 't'), "m"}, {"", std::string(256, 'm')}, {"", " spaced "}};
    for (const auto& c : cases) {
        ScriptedServer server({send_bytes(http_reply(200, "{}"))});
        const auto settings = settings_for(server.port(), c.token, c.model);
        EXPECT_TRUE(post_local_request(settings, &request, nullptr).has_value());
        // The name must arrive unchanged, including the spaces around " spaced ".
        EXPECT_NE(server.request().find("\"model\":\"" + c.model + "\""), std::string::npos);
    }
}

TEST(LocalClientWire, ModelListIsAPlainGetWithoutAuthorization) {
    ScriptedServer server({send_bytes(http_reply(200, R"({"data":[]})"))});
    // The empty model is deliberate: listing models must work before one has been chosen.
    auto settings = settings_for(server.port(), "", "");
    ASSERT_TRUE(post_local_request(settings, nullptr, nullptr).has_value());
    const std::string request = server.request();
    EXPECT_TRUE(request.starts_with("GET /v1/models HTTP/1.1\r\n")) << request;
    EXPECT_NE(request.find("Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"),
              std::string::npos);
    EXPECT_NE(request.find("Accept: */*\r\n"), std::string::npos);
    // Without a token the header is left out altogether, not sent with an empty value.
    // Content-Type is missing because a GET has no body.
    EXPECT_EQ(request.find("Authorization"), std::string::npos);
    EXPECT_EQ(request.find("Content-Type"), std::string::npos);
}

TEST(LocalClientWire, ChatSendsBearerTokenAndCompactBodyInByteOrder) {
    ScriptedServer server({send_bytes(http_reply(200, R"({"choices":[]})"))});
    // Bytes outside ASCII and a space at the end must both reach the header as they are, so the
    // token is neither trimmed nor re-encoded.
    const std::string token = "cl\xC3\xA9 ";  // an accented letter and a trailing space
    auto settings = settings_for(server.port(), token, "local-model");
    const PreparedRequest request = chat_request();
    ASSERT_TRUE(post_local_request(settings, &request, nullptr).has_value());
    const std::string wire = server.request();
    EXPECT_TRUE(wire.starts_with("POST /v1/chat/completions HTTP/1.1\r\n")) << wire;
    EXPECT_NE(wire.find("\r\nAuthorization: Bearer " + token + "\r\n"), std::string::npos);
    EXPECT_NE(wire.find("\r\nContent-Type: application/json\r\n"), std::string::npos);
    // The first blank line ends the head, and the 4 skips its CR LF CR LF.
    const std::string body = wire.substr(wire.find("\r\n\r\n") + 4);
    // The instruction goes into JSON and back out, so it is inserted without escapes. That matches
    // the wire only while it holds no character that JSON escapes, such as a double quote.
    const std::string expected =
        "{\"max_tokens\":1024,\"messages\":[{\"content\":\"" +
        nlohmann::json(std::string(SYSTEM_INSTRUCTION)).get<std::string>() +
        "\",\"role\":\"system\"},{\"content\":\"{\\n  \\\"question\\\": \\\"Why?\\\"\\n}\","
        "\"role\":\"user\"}],\"model\":\"local-model\",\"stream\":false,\"temperature\":0.2}";
    EXPECT_EQ(body, expected);
    // Content-Length counts bytes, as size() does here.
    EXPECT_NE(wire.find("Content-Length: " + std::to_string(expected.size()) + "\r\n"),
              std::string::npos);
}

TEST(LocalClientStatus, NonSuccessRepliesGiveFixedTextsAndNoSecondRequest) {
    struct Case {
        int status;
        std::string_view expected;
    } cases[] = {
        {302, "The server requested a redirect. Redirects are blocked."},
        {304, "The server requested a redirect. Redirects are blocked."},
        {400,
         "The model rejected the request. Check its chat template and context size, or "
         "preview a smaller scope."},
        {413,
         "The model rejected the request. Check its chat template and context size, or "
         "preview a smaller scope."},
        {422,
         "The model rejected the request. Check its chat template and context size, or "
         "preview a smaller scope."},
        {401, "Local server authentication failed. Enter its API token, if required."},
        {403, "Local server authentication failed. Enter its API token, if required."},
        {404,
         "Local server returned HTTP 404. Check the model is available locally. Server "
         "error bodies are not displayed or logged."},
        {500,
         "Local server returned HTTP 500. Check the model is available locally. Server "
         "error bodies are not displayed or logged."},
    };
    for (const auto& c : cases) {
        // The body and the Location header are bait: neither may influence the sentence, which the
        // exact comparison proves.
        ScriptedServer server({send_bytes(
            http_reply(c.status, "secret server body", "Location: http://127.0.0.1:1/x\r\n"))});
        const auto result = post_local_request(settings_for(server.port()), nullptr, nullptr);
        EXPECT_EQ(error_of(result), c.expected) << c.status;
        // One connection means that the redirect was not followed and that no error was retried.
        EXPECT_EQ(server.connections(), 1);
    }
}

TEST(LocalClientBody, LimitsFramingAndJsonAreChecked) {
    // With the two bytes of "{}" this makes a body of exactly 65536 bytes; one more space makes
    // 65537.
    const std::string exact(65536 - 2, ' ');
    struct Case {
        std::string name;
        std::string reply;
        std::string_view expected;  // empty: a JSON value
    } cases[] = {
        {"empty body", http_reply(200, ""), kInvalidJson},
        {"text after value", http_reply(200, "{} x"), kInvalidJson},
        {"trailing white space", http_reply(200, "{} \t\r\n"), ""},
        {"exactly 64 KiB", http_reply(200, "{}" + exact), ""},
        {"64 KiB + 1 declared", http_reply(200, "{}" + exact + " "), kTooLarge},
        {"64 KiB + 1 undeclared", "HTTP/1.1 200 OK\r\n\r\n{}" + exact + " ", kTooLarge},
        {"undeclared within limit", "HTTP/1.1 200 OK\r\n\r\n[1]", ""},
        {"declared 70000, nothing sent", "HTTP/1.1 200 OK\r\nContent-Length: 70000\r\n\r\n",
         kTooLarge},
        {"huge declared length",
         "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", kTooLarge},
        {"closed early", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n{}", kUnreadable},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n{\r\n1;x=y\r\n}\r\n0\r\nT: "
         "v\r\n\r\n",
         ""},
        {"chunked over limit",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8000\r\n" +
             std::string(0x8000, ' ') + "\r\n8001\r\n",
         kTooLarge},
        {"chunk size saturates",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffffff\r\n",
         kTooLarge},
        {"malformed chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
         kUnreadable},
        {"informational head skipped", "HTTP/1.1 100 Continue\r\n\r\n" + http_reply(200, "[]"), ""},
        {"garbage instead of a head", "hello\r\n\r\n", kCannotReach},
        {"closed before a head", "HTTP/1.1 200", kCannotReach},
    };
    // In the chunked row the chunks "{" and "}" join to "{}", past an extension and a trailer. In
    // the row over the limit, 0x8000 + 0x8001 is 65537, so the second size line is refused
    // although its data is never sent. Twenty f digits exceed 64 bits and must saturate, not wrap
    // to a small size.
    for (const auto& c : cases) {
        ScriptedServer server({send_bytes(c.reply)});
        const auto result = post_local_request(settings_for(server.port()), nullptr, nullptr);
        // JSON padded with spaces is still one valid value, so the rows at the limit test size
        // alone.
        if (c.expected.empty())
            EXPECT_TRUE(result.has_value()) << c.name << ": " << error_of(result);
        else
            EXPECT_EQ(error_of(result), c.expected) << c.name;
    }
}

TEST(LocalClientBody, NestingBeyond128IsInvalid) {
    // 128 levels are the deepest accepted nesting and 129 the first refused.
    EXPECT_TRUE(parse_reply_json(std::string(128, '[') + std::string(128, ']')).has_value());
    EXPECT_FALSE(parse_reply_json(std::string(129, '[') + std::string(129, ']')).has_value());
    // This text is never closed, so it would be invalid anyway; it also shows that very deep input
    // ends in a plain refusal.
    EXPECT_FALSE(parse_reply_json(std::string(100000, '[')).has_value());
    // FF cannot occur in UTF-8, and the line after it has a second value behind the first.
    EXPECT_FALSE(parse_reply_json("\"\xFF\"").has_value());
    EXPECT_FALSE(parse_reply_json("{} {}").has_value());
}

TEST(LocalClientTimeouts, StallsEndAtTheDeadlineWithTheirTexts) {
    struct Case {
        std::string name;
        std::vector<testing::ScriptStep> script;
        bool chat;
        std::string_view expected;
    } cases[] = {
        {"no head, model list", {stall()}, false, kCannotReach},
        {"no head, chat", {stall()}, true, kCannotReach},
        {"head then stall",
         {send_bytes("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n{"), stall()},
         true,
         kUnreadable},
    };
    const PreparedRequest request = chat_request();
    // Not const, because the script is moved into the server.
    for (auto& c : cases) {
        ScriptedServer server(std::move(c.script));
        auto settings = settings_for(server.port());
        // The two limits differ, so a chat that ended after the 200 ms of the model list would
        // fail the lower bound below.
        settings.deadlines.chat = Milliseconds(300);
        settings.deadlines.model_list = Milliseconds(200);
        // Taken before the call, while the request's own time starts only after connecting, so the
        // measured time cannot fall below the deadline.
        const auto start = std::chrono::steady_clock::now();
        // In the last row 1 of 5 declared bytes arrives. The head was complete, so the time-out
        // counts as an unreadable body and not as an unreachable server.
        EXPECT_EQ(error_of(post_local_request(settings, c.chat ? &request : nullptr, nullptr)),
                  c.expected)
            << c.name;
        const auto took = std::chrono::steady_clock::now() - start;
        const auto deadline = c.chat ? settings.deadlines.chat : settings.deadlines.model_list;
        EXPECT_GE(took, deadline) << c.name;
        // The extra second leaves room for a slow machine but still catches a wait that ignores
        // the deadline.
        EXPECT_LT(took, deadline + Milliseconds(1000)) << c.name;
        // The client must drop the connection after a time-out too, while the server is still
        // stalling.
        EXPECT_TRUE(server.wait_for_client_close()) << c.name;
    }
}

TEST(LocalClientTimeouts, NothingListeningCannotBeReached) {
    // The refused connection gives the same sentence as a server that never answers.
    EXPECT_EQ(error_of(post_local_request(settings_for(testing::unused_port()), nullptr, nullptr)),
              kCannotReach);
}

TEST(LocalClientDefaults, AreTheProductDeadlines) {
    const RequestDeadlines deadlines;
    // post_local_request passes these on to the HTTP client, so they are the limits of a caller
    // that sets none.
    EXPECT_EQ(deadlines.connect, Milliseconds(3000));
    EXPECT_EQ(deadlines.chat, Milliseconds(180000));
    EXPECT_EQ(deadlines.model_list, Milliseconds(10000));
}

TEST(ReadModelList, KeepsValidIdsSortedOnce) {
    using nlohmann::json;
    struct Case {
        json reply;
        std::expected<std::vector<std::string>, std::string> expected;
    } cases[] = {
        {json::array(), std::unexpected("The server returned no model list.")},
        {json{{"data", json::object()}}, std::unexpected("The server returned no model list.")},
        {json{{"other", 1}}, std::unexpected("The server returned no model list.")},
        {json{{"data", json::array()}},
         std::unexpected(
             "No models are available. Load an on-disk chat model in LM Studio first.")},
        {json{{"data", json::array({1, json{{"id", ""}}, json{{"id", 5}}, json{{"id", "a\tb"}},
                                    json{{"id", std::string(257, 'x')}}})}},
         std::unexpected(
             "No models are available. Load an on-disk chat model in LM Studio first.")},
        {json{{"data", json::array({json{{"id", "b"}}, json{{"id", "a"}, {"type", "embedding"}},
                                    json{{"id", "b"}}})}},
         std::vector<std::string>{"a", "b"}},
    };
    // The five bad entries are a number, an empty id, a numeric id, one with a tab and one of 257
    // bytes; with nothing left, the result is an error and not an empty list. In the last row b,
    // a, b becomes a, b, and the extra member "type" is ignored.
    for (const auto& c : cases) EXPECT_EQ(read_model_list(c.reply), c.expected) << c.reply.dump();
}

TEST(ReadModelList, TakesTheFirst256InReplyOrder) {
    nlohmann::json data = nlohmann::json::array();
    // Counts down from m1299 to m1000. Adding 1000 gives every id four digits, so byte order
    // equals numeric order.
    for (int i = 299; i >= 0; --i) data.push_back({{"id", "m" + std::to_string(1000 + i)}});
    const auto ids = read_model_list({{"data", data}});
    ASSERT_TRUE(ids.has_value());
    ASSERT_EQ(ids->size(), 256u);
    // The first 256 entries run from m1299 down to m1044, and sorting then turns them round.
    // Sorting before the cut would have kept m1000 to m1255 instead.
    EXPECT_EQ(ids->front(), "m1044");
    EXPECT_EQ(ids->back(), "m1299");
}

}  // namespace
}  // namespace ts::local_ai
