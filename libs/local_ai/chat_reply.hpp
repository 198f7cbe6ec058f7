#pragma once
// Deciding what the user gets from one chat reply: a checked answer, or the
// sentence that says why there is none.
#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "local_ai/answer_markdown.hpp"
#include "local_ai/excerpts.hpp"

namespace ts::local_ai {

inline constexpr std::size_t kMaxAnswerBytes = 24000;

struct ChatAnswer {
    std::string text;  // cleaned; what "Copy answer" copies
    std::vector<AnswerBlock> blocks;
    std::optional<std::string> warning;
    bool truncated = false;  // the server stopped at its output limit
};

std::expected<ChatAnswer, std::string> parse_chat_reply(const nlohmann::json& reply,
                                                        const PreparedRequest& request);

std::set<std::string> collect_excerpt_ids(const std::vector<Excerpt>& excerpts);

// The source-reference verdict of an answer; none when it is clean.
std::optional<std::string> check_source_references(const std::string& text,
                                                   const std::set<std::string>& known);

}  // namespace ts::local_ai
