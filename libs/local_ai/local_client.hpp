#pragma once
// The assistant's requests to the local model server: the model list and
// one chat question, each failure one fixed sentence. Nothing here logs.
#include <atomic>
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "local_ai/excerpts.hpp"
#include "local_ai/http_client.hpp"
#include "local_ai/secret_text.hpp"

namespace ts::local_ai {

inline constexpr std::size_t kMaxTokenBytes = 4096;
inline constexpr std::size_t kMaxModelIdBytes = 256;
inline constexpr std::size_t kMaxModelIds = 256;
inline constexpr std::size_t kMaxJsonDepth = 128;

// Time limits of one request; the defaults are the product's.
struct RequestDeadlines {
    Milliseconds connect{3000};
    Milliseconds chat{180000};
    Milliseconds model_list{10000};
};

// The copy of the user's connection choices that one worker owns.
struct ConnectionSettings {
    std::string model;
    SecretText api_token;
    std::uint16_t port = 0;
    RequestDeadlines deadlines;
};

extern const std::string_view SYSTEM_INSTRUCTION;

std::expected<HttpClient, std::string> build_local_client(const RequestDeadlines& deadlines);

// With no request, lists the models; with one, asks its question. Gives the
// reply's JSON value or the sentence for the user.
std::expected<nlohmann::json, std::string> post_local_request(const ConnectionSettings& settings,
                                                              const PreparedRequest* request,
                                                              const std::atomic<bool>* cancel);

// The model ids of a model-list reply: 1 to 256, sorted, each once.
std::expected<std::vector<std::string>, std::string> read_model_list(const nlohmann::json& reply);

// Exactly one JSON value, nested at most 128 deep, then only JSON white
// space; none otherwise.
std::optional<nlohmann::json> parse_reply_json(std::string_view bytes);

// The compact chat body, members in byte order of their names.
std::string chat_request_body(std::string_view model, std::string_view payload);

}  // namespace ts::local_ai
