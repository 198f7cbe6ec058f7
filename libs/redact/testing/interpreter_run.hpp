/*
 * Lets a test state page content, resources and marks as plain text and values, and read back what
 * the interpreter made of them. The streams become byte buffers, the options become a context, and
 * one call fills the report, the new streams and the hidden count of the returned run. The shorter
 * overload supplies a blank one-page document; tests whose resources refer to indirect objects
 * pass their own.
 */
#pragma once
// Runs the redaction interpreter over content written as text, for tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/parser.hpp"
#include "redact/content_interpreter.hpp"
#include "redact/testing/mark_files.hpp"

namespace ts::redact::testing {

inline cos::Object parse_text_object(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    cos::Lexer lexer{std::span(bytes, text.size()), 0};
    auto object = cos::parse_object(lexer, 0);
    // A parse failure is recorded but does not stop the test, which goes on with a default object.
    EXPECT_TRUE(object.has_value()) << text;
    return object ? std::move(*object) : cos::Object();
}

inline cos::Dictionary parse_dict(std::string_view text) {
    cos::Object object = parse_text_object(text);
    // Text that parses to something other than a dictionary gives an empty one, without a test
    // failure of its own.
    return object.as_dict() ? *object.as_dict() : cos::Dictionary{};
}

inline cos::Bytes bytes_of(std::string_view text) { return cos::Bytes(text.begin(), text.end()); }

struct InterpreterRun {
    RedactionReport report;
    RedactedContent content;
    std::uint64_t hidden_count = 0;

    // The new bytes of stream i, or "unchanged".
    std::string stream(std::size_t i) const {
        // A stream rewritten to nothing gives "", which is different from "unchanged". An index
        // beyond the streams throws.
        const auto& bytes = content.new_streams.at(i);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "unchanged";
    }
};

// Callers use designated initializers, so the members must keep this order.
struct RunOptions {
    std::vector<cos::Rect> marks{};
    bool count_only = false;
    std::string resources = "<< >>";
    cos::Matrix ctm{};
    std::function<void(RedactionContext&)> setup{};
};

inline InterpreterRun run_interpreter(cos::Document& document,
                                      const std::vector<std::string>& streams,
                                      const RunOptions& options) {
    InterpreterRun run;
    // The context refers to run.report instead of holding its own, so run is declared first and
    // outlives it.
    RedactionContext context = new_redaction_context(options.marks, options.count_only, run.report);
    // The hook runs after the context is built and before any content is read, so it can set
    // fields that have no option here.
    if (options.setup) options.setup(context);
    std::vector<cos::Bytes> buffers;
    for (const std::string& s : streams) buffers.push_back(bytes_of(s));
    run.content = redact_content_stream(document, context, buffers, parse_dict(options.resources),
                                        options.ctm);
    run.hidden_count = context.hidden_count;
    return run;
}

inline InterpreterRun run_interpreter(const std::vector<std::string>& streams,
                                      const RunOptions& options) {
    cos::Document document = open_annotated({""}, {});
    return run_interpreter(document, streams, options);
}

}  // namespace ts::redact::testing
