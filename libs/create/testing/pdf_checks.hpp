/*
 * Gives tests short ways to save a document and look at the result, as dictionaries, decoded page
 * text or the output of an outside program. Failures in saving or in running a program are
 * recorded as non-fatal gtest expectations, so the test goes on with whatever was returned.
 */
#pragma once
// Reading back what the creation library made: saving, the objects of a
// page, its decoded content, and the independent readers.
#include <gtest/gtest.h>

#include <string>

#include "cos/full_save.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"

namespace ts::create::testing {

// A failed save gives empty bytes after the expectation has been recorded.
inline cos::Bytes saved(const cos::Document& document) {
    auto bytes = cos::save_document(document, cos::SaveOptions{});
    EXPECT_TRUE(bytes.has_value()) << (bytes ? "" : bytes.error().message());
    return bytes ? std::move(*bytes) : cos::Bytes{};
}

// The reference points into object, which must stay alive while it is used; anything but a stream
// or dictionary yields the shared empty one.
inline const cos::Dictionary& dict_of(const cos::SharedObject& object) {
    static const cos::Dictionary kEmpty;
    if (const cos::Stream* stream = object->as_stream()) return stream->dict;
    return object->as_dict() ? *object->as_dict() : kEmpty;
}

inline std::string page_content(const cos::Document& document, const cos::PageEntry& page) {
    const cos::Object* contents = cos::dict_get(page.dict, "Contents");
    // Only a reference to a single stream is followed. A direct value, an array or a failed decode
    // gives an empty string, so empty does not prove that the page has no content.
    if (!contents || !contents->as_ref()) return {};
    const cos::SharedObject stream = cos::get_object(document, contents->as_ref()->number);
    if (!stream->as_stream()) return {};
    auto bytes = cos::decode_stream(*stream->as_stream(), cos::kMaxDecodeLimit);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Keys keep their stored order, so entries Type and Kids give "/Type/Kids".
inline std::string keys_of(const cos::Dictionary& dict) {
    std::string keys;
    for (const cos::DictEntry& entry : dict.entries) keys += "/" + entry.key;
    return keys;
}

// A program's output on a temporary copy of the file.
inline std::string tool_output(const std::string& program, const cos::Bytes& pdf,
                               const std::string& after = "") {
    cos::testing::TempFile file(pdf);
    // after is joined directly to the path, so it must bring its own leading space.
    const auto result = cos::testing::run_command(program + " " + file.path().string() + after);
    EXPECT_EQ(result.exit_code, 0) << program << ": " << result.output;
    return result.output;
}

}  // namespace ts::create::testing
