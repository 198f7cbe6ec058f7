/*
 * Checks how chat replies become answers, warnings or refusals. Most tests run a table of cases:
 * reply_with builds a minimal server reply, the parser gets it together with a request holding
 * excerpts S1 and S2, and the result is compared with the exact user-facing sentence or text. The
 * reference check is also called directly with the ids collected from that same request.
 */
#include "local_ai/chat_reply.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace ts::local_ai {
namespace {

using nlohmann::json;

// The sentences are written out again here, so a change of wording in the parser fails a test.
constexpr std::string_view kNoAnswer = "The local server returned no answer.";
constexpr std::string_view kTool =
    "The model requested a tool. Tool execution is disabled; nothing was run.";
constexpr std::string_view kNoText = "The model returned no text. Choose a chat/instruct model.";
constexpr std::string_view kEmpty = "The model returned an empty or oversized answer.";
constexpr std::string_view kUnknown =
    "The answer contains an unknown source reference. Verify against the excerpts below.";
constexpr std::string_view kUnverified =
    "No source references were supplied. This answer is unverified.";

// Makes S1 and S2 the known ids, which is why S3 serves as the unknown one below.
PreparedRequest two_excerpts() {
    PreparedRequest request;
    request.excerpts = {{"S1", "Page 1", "a"}, {"S2", "Page 2", "b"}};
    return request;
}

// A null finish leaves finish_reason out of the choice altogether; it does not send a null value.
json reply_with(json message, json finish = nullptr) {
    json choice = {{"message", std::move(message)}};
    if (!finish.is_null()) choice["finish_reason"] = std::move(finish);
    return {{"choices", json::array({choice})}};
}

// The prefix keeps an accepted answer apart from a refusal, even if the answer's text were the
// same as an error sentence.
std::string outcome(const json& reply) {
    const auto answer = parse_chat_reply(reply, two_excerpts());
    return answer ? "answer: " + answer->text : answer.error();
}

// The rows follow the order of the checks. Null content together with a tool call gives the tool
// sentence, not the one for missing text, because the tool check runs first. The 24001-byte row is
// one byte over the limit.
TEST(ParseChatReply, RefusesRepliesWithoutAUsableAnswer) {
    struct Case {
        json reply;
        std::string expected;
    } cases[] = {
        {json::array(), std::string(kNoAnswer)},
        {json{{"choices", json::array()}}, std::string(kNoAnswer)},
        {json{{"choices", json::object()}}, std::string(kNoAnswer)},
        {json{{"choices", json::array({5})}}, std::string(kNoText)},
        {json{{"choices", json::array({json{{"message", "x"}}})}}, std::string(kNoText)},
        {reply_with({{"content", nullptr}}), std::string(kNoText)},
        {reply_with({{"content", 3}}), std::string(kNoText)},
        {reply_with(json::object()), std::string(kNoText)},
        {reply_with({{"content", "ok [S1]"}, {"tool_calls", json::array()}}), "answer: ok [S1]"},
        {reply_with({{"content", "ok [S1]"}, {"tool_calls", nullptr}, {"function_call", nullptr}}),
         "answer: ok [S1]"},
        {reply_with({{"content", "text"}, {"tool_calls", json::array({json{{"id", "1"}}})}}),
         std::string(kTool)},
        {reply_with({{"content", "text"}, {"function_call", json::object()}}), std::string(kTool)},
        {reply_with({{"content", "text"}, {"function_call", json::array()}}), std::string(kTool)},
        {reply_with({{"content", nullptr}, {"tool_calls", json::array({1})}}), std::string(kTool)},
        {reply_with({{"content", "   "}}), std::string(kEmpty)},
        {reply_with({{"content", ""}}), std::string(kEmpty)},
        {reply_with({{"content", std::string(24001, 'a')}}), std::string(kEmpty)},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.reply), c.expected) << c.reply.dump();
}

TEST(ParseChatReply, AcceptsTheLongestAnswerAndCleansIt) {
    const auto exact =
        parse_chat_reply(reply_with({{"content", std::string(24000, 'a')}}), two_excerpts());
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->text.size(), 24000u);

    // Cleaning drops the carriage return and keeps line feed and tab, so CR LF turns into a plain
    // LF.
    const auto cleaned =
        parse_chat_reply(reply_with({{"content", "Line\r\none\ttab [S1]"}}), two_excerpts());
    ASSERT_TRUE(cleaned.has_value());
    EXPECT_EQ(cleaned->text, "Line\none\ttab [S1]");
    EXPECT_FALSE(cleaned->blocks.empty());
}

// The comparison is exact and needs a string: "LENGTH" and the number 7 leave the answer unmarked,
// and so does a missing field.
TEST(ParseChatReply, FinishReasonLengthMarksTruncation) {
    struct Case {
        json finish;
        bool truncated;
    } cases[] = {
        {"length", true}, {"stop", false}, {"LENGTH", false}, {nullptr, false}, {7, false}};
    for (const auto& c : cases) {
        const auto answer =
            parse_chat_reply(reply_with({{"content", "x [S1]"}}, c.finish), two_excerpts());
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->truncated, c.truncated) << c.finish.dump();
    }
}

// One bad candidate spoils the verdict even beside a good one: "[Sometimes]" yields the id
// "Sometimes", which is unknown. "[S1, S2]" is looked up whole as "S1, S2" and fails as well. A
// lower-case "[s1]" is not a candidate at all, so that text counts as having no references.
TEST(SourceReferences, VerdictFollowsEveryCandidate) {
    struct Case {
        std::string text;
        std::optional<std::string_view> warning;
    } cases[] = {
        {"See [S1] and [S2].", std::nullopt},
        {"See [S1], [S2] and [S3].", kUnknown},
        {"See \xE3\x80\x90S1\xE3\x80\x91.", std::nullopt},
        {"See [S1, S2].", kUnknown},
        {"See [S1][S2].", std::nullopt},
        {"[Sometimes] it is [S1].", kUnknown},
        {"No references at all.", kUnverified},
        {"Open [S1 without closing", kUnverified},
        {"Open [S1 then [S2] closed", std::nullopt},
        {"Lower [s1] does not count", kUnverified},
        {"Spaced [S 1]", kUnknown},
    };
    const auto known = collect_excerpt_ids(two_excerpts().excerpts);
    for (const auto& c : cases) {
        const auto verdict = check_source_references(c.text, known);
        EXPECT_EQ(verdict.has_value(), c.warning.has_value()) << c.text;
        // The presence of a warning is compared above; this guard keeps both optionals from being
        // read while empty.
        if (verdict && c.warning) {
            EXPECT_EQ(*verdict, *c.warning) << c.text;
        }
    }
}

// The brackets are replaced just in the copy used for checking, so S2 is recognised while the
// answer keeps its original bytes.
TEST(SourceReferences, LenticularBracketsStayInTheText) {
    const auto answer = parse_chat_reply(
        reply_with({{"content", "Yes \xE3\x80\x90S2\xE3\x80\x91"}}), two_excerpts());
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->warning.has_value());
    EXPECT_EQ(answer->text, "Yes \xE3\x80\x90S2\xE3\x80\x91");
}

}  // namespace
}  // namespace ts::local_ai
