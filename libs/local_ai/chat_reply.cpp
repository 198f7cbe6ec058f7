/*
 * Turns the JSON reply of a chat server into a cleaned answer, or into the sentence the user sees
 * instead. parse_chat_reply goes down from the reply to the first choice, its message and its
 * content, and leaves at the first thing that rules out an answer. What remains is cleaned, and
 * both the reference warning and the blocks are made from the cleaned text. The warning compares
 * bracketed references with the excerpt ids of the request, so the request passed in has to be the
 * one that was answered.
 */
#include "local_ai/chat_reply.hpp"

#include <nlohmann/json.hpp>

#include "base/white_space.hpp"

namespace ts::local_ai {

namespace {

// Null and an empty tool_calls array mean no request, while an empty function_call object or array
// still counts as one.
bool asks_for_tool(const nlohmann::json& message) {
    if (const auto calls = message.find("tool_calls"); calls != message.end()) {
        if (!calls->is_null() && !(calls->is_array() && calls->empty())) return true;
    }
    if (const auto call = message.find("function_call"); call != message.end()) {
        if (!call->is_null()) return true;
    }
    return false;
}

// Comparing bytes is enough because E3 cannot be a continuation byte in UTF-8. Three bytes shrink
// to one, so offsets in the result do not fit the original text.
std::string with_square_brackets(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // U+3010 and U+3011 are E3 80 90 and E3 80 91.
        if (i + 2 < text.size() && text[i] == '\xE3' && text[i + 1] == '\x80' &&
            (text[i + 2] == '\x90' || text[i + 2] == '\x91')) {
            out.push_back(text[i + 2] == '\x90' ? '[' : ']');
            i += 2;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

std::set<std::string> collect_excerpt_ids(const std::vector<Excerpt>& excerpts) {
    std::set<std::string> ids;
    for (const auto& excerpt : excerpts) ids.insert(excerpt.id);
    return ids;
}

std::optional<std::string> check_source_references(const std::string& text,
                                                   const std::set<std::string>& known) {
    const std::string copy = with_square_brackets(text);
    bool seen = false;
    bool unknown = false;
    std::size_t start = copy.find("[S");
    while (start != std::string::npos) {
        const std::size_t body = start + 2;
        // A candidate ends where the next "[S" begins, so an unclosed reference cannot borrow a
        // later bracket: in "[S1 then [S2]" the first is skipped and the second gives S2.
        const std::size_t next = copy.find("[S", body);
        const std::string_view candidate = std::string_view(copy).substr(
            body, next == std::string::npos ? std::string::npos : next - body);
        if (const std::size_t close = candidate.find(']'); close != std::string_view::npos) {
            seen = true;
            if (!known.contains("S" + std::string(candidate.substr(0, close)))) unknown = true;
        }
        start = next;
    }
    // An unknown reference sets seen as well, so this test has to come first.
    if (unknown)
        return "The answer contains an unknown source reference. Verify against the excerpts "
               "below.";
    if (seen) return std::nullopt;
    return "No source references were supplied. This answer is unverified.";
}

std::expected<ChatAnswer, std::string> parse_chat_reply(const nlohmann::json& reply,
                                                        const PreparedRequest& request) {
    if (!reply.is_object()) return std::unexpected("The local server returned no answer.");
    const auto choices = reply.find("choices");
    if (choices == reply.end() || !choices->is_array() || choices->empty())
        return std::unexpected("The local server returned no answer.");
    const nlohmann::json& choice = choices->front();
    const nlohmann::json* content = nullptr;
    if (choice.is_object()) {
        const auto message = choice.find("message");
        if (message != choice.end() && message->is_object()) {
            // Tested before the content, so text that arrives together with a tool request is
            // refused too.
            if (asks_for_tool(*message))
                return std::unexpected(
                    "The model requested a tool. Tool execution is disabled; nothing was run.");
            if (const auto found = message->find("content"); found != message->end())
                content = &*found;
        }
    }
    if (content == nullptr || !content->is_string())
        return std::unexpected("The model returned no text. Choose a chat/instruct model.");
    // The limit applies to the bytes before cleaning: 24000 pass, 24001 do not.
    const std::string& raw = content->get_ref<const std::string&>();
    if (raw.size() > kMaxAnswerBytes || base::trim_white_space(raw).empty())
        return std::unexpected("The model returned an empty or oversized answer.");

    ChatAnswer answer;
    answer.text = clean_text(raw);
    answer.warning = check_source_references(answer.text, collect_excerpt_ids(request.excerpts));
    answer.blocks = parse_answer_markdown(answer.text);
    if (choice.is_object()) {
        const auto finish = choice.find("finish_reason");
        answer.truncated = finish != choice.end() && finish->is_string() &&
                           finish->get_ref<const std::string&>() == "length";
    }
    return answer;
}

}  // namespace ts::local_ai
