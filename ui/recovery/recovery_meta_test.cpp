/*
 * Pins the JSON form of the snapshot metadata in both directions: the exact text written, the
 * forms accepted on reading, and the wording and position of the listed errors. The reading tests
 * start from literal JSON, so a change in the reader shows even if the writer changes along with
 * it. The round-trip test alone feeds the writer's output to the reader. The tests share no state
 * and touch no files.
 */
#include "ui/recovery/recovery_meta.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

// The name holds a quote, a tab and the control byte 0x01, so writing it takes an escaped quote, a
// short escape and a four-digit hex escape. In this literal the byte's escape ends at the dot,
// which is no hex digit.
RecoveryMeta full_meta() {
    return {"1700000000-42-1",
            "Report \"Q3\"\t\x01.pdf",
            "/home/ann/Report.pdf",
            1700000000,
            true,
            "42-7"};
}

// An accepted text fails the test but still returns, as an empty message, so the table loop goes
// on to its next case.
std::string error_of(std::string_view text) {
    const auto meta = recovery_meta_from_json(text);
    EXPECT_FALSE(meta) << text;
    return meta ? std::string() : meta.error().message();
}

TEST(RecoveryMeta, WritesEightLinesWithStandardEscapes) {
    EXPECT_EQ(recovery_meta_to_json(full_meta()),
              "{\n"
              "  \"key\": \"1700000000-42-1\",\n"
              "  \"name\": \"Report \\\"Q3\\\"\\t\\u0001.pdf\",\n"
              "  \"path\": \"/home/ann/Report.pdf\",\n"
              "  \"saved_at\": 1700000000,\n"
              "  \"encrypted\": true,\n"
              "  \"instance\": \"42-7\"\n"
              "}");
    RecoveryMeta bare{"k", "n", std::nullopt, 0, false, std::nullopt};
    EXPECT_EQ(recovery_meta_to_json(bare),
              "{\n  \"key\": \"k\",\n  \"name\": \"n\",\n  \"path\": null,\n  \"saved_at\": 0,\n"
              "  \"encrypted\": false,\n  \"instance\": null\n}");
}

TEST(RecoveryMeta, WrittenRecordsReadBackEqual) {
    // Covers the short escapes, a non-ASCII letter and the largest 64-bit value, which a reader
    // going through a double would round.
    RecoveryMeta bare{"k",   "\\ \b\f\n\r é", std::nullopt, 18446744073709551615u,
                      false, std::nullopt};
    for (const RecoveryMeta& meta : {full_meta(), bare}) {
        const auto back = recovery_meta_from_json(recovery_meta_to_json(meta));
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(*back, meta);
    }
}

TEST(RecoveryMeta, OptionalFieldsOrderAndUnknownKeys) {
    // The unknown keys hold nested arrays and objects, so skipping one means parsing a whole
    // value. "path" is absent and "instance" is null; both must read as none.
    const auto meta = recovery_meta_from_json(
        R"( {"other": {"x": [1, {"y": []}]}, "encrypted": false, "saved_at": 5,
             "instance": null, "name": "n", "key": "k", "more": [[]]} )");
    ASSERT_TRUE(meta) << meta.error().message();
    EXPECT_EQ(*meta, (RecoveryMeta{"k", "n", std::nullopt, 5, false, std::nullopt}));

    const auto with_path = recovery_meta_from_json(
        R"({"key":"k","name":"n","path":"/a","saved_at":1,"encrypted":true})");
    ASSERT_TRUE(with_path);
    EXPECT_EQ(with_path->path, "/a");
    EXPECT_EQ(with_path->instance, std::nullopt);

    const auto array = recovery_meta_from_json(R"(["k", "n", null, 7, true, null])");
    ASSERT_TRUE(array) << array.error().message();
    EXPECT_EQ(*array, (RecoveryMeta{"k", "n", std::nullopt, 7, true, std::nullopt}));
}

TEST(RecoveryMeta, ErrorTexts) {
    struct Case {
        std::string text;
        std::string_view message;
    };
    // Columns count from 1 and name the last byte read: the missing `key` is noticed at the
    // closing brace, byte 42, and the second `name` at the end of that key, byte 28, before its
    // value. A newline restarts the count, and empty input gives column 0. In the nesting case, 5
    // bytes of `{"x":` and 128 opening brackets make column 133, so the limit also holds inside a
    // skipped value.
    const Case cases[] = {
        {R"({"name":"n","saved_at":1,"encrypted":true})",
         "missing field `key` at line 1 column 42"},
        {R"({"key":"k","saved_at":1})", "missing field `name` at line 1 column 24"},
        {R"({"key":"k","name":"a","name":"b"})", "duplicate field `name` at line 1 column 28"},
        {R"(["k","n",null,1,true])",
         "invalid length 5, expected struct RecoveryMeta with 6 elements at line 1 column 21"},
        {R"(["k","n",null,1,true,null, 3])", "trailing characters at line 1 column 28"},
        {R"({"key":"k","name":"n","saved_at":-1,"encrypted":true})",
         "invalid value: integer `-1`, expected u64 at line 1 column 35"},
        {R"({"key":"k","name":"n","saved_at":1.0,"encrypted":true})",
         "invalid type: floating point `1.0`, expected u64 at line 1 column 36"},
        {R"({"key":5})", "invalid type: integer `5`, expected a string at line 1 column 8"},
        {R"({"key":"k","name":"n","saved_at":1,"encrypted":"yes"})",
         "invalid type: string \"yes\", expected a boolean at line 1 column 52"},
        {"\"x\"", "invalid type: string \"x\", expected struct RecoveryMeta at line 1 column 3"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"{\"key\":\"k\"", "EOF while parsing an object at line 1 column 10"},
        {"{\"key\":\"k\",\"name\":\"n\",\"saved_at\":1,\"encrypted\":true}\n{}",
         "trailing characters at line 2 column 1"},
        {"{\"x\":" + std::string(128, '[') + std::string(128, ']') + "}",
         "recursion limit exceeded at line 1 column 133"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.message) << c.text;
}

TEST(RecoveryMeta, LimitsOfSavedAt) {
    const auto max = recovery_meta_from_json(
        R"({"key":"k","name":"n","saved_at":18446744073709551615,"encrypted":false})");
    ASSERT_TRUE(max);
    EXPECT_EQ(max->saved_at, 18446744073709551615u);
    // One more than the maximum must be an error; wrapping round would turn it into 0.
    EXPECT_FALSE(recovery_meta_from_json(
        R"({"key":"k","name":"n","saved_at":18446744073709551616,"encrypted":false})"));
}

TEST(RecoveryMeta, WhiteSpaceAfterTheValueIsAccepted) {
    EXPECT_TRUE(recovery_meta_from_json(
        "{\"key\":\"k\",\"name\":\"n\",\"saved_at\":1,\"encrypted\":true} \t\r\n"));
}

}  // namespace
}  // namespace ts::ui
