/*
 * Checks that decoding one font program through a document again and again yields the same shared
 * buffer, and that a replaced or undecodable stream is noticed. Each test builds a small document
 * and reaches the program through its descriptor, so lookup and cache work together.
 */
#include "fonts/program_cache.hpp"

#include <gtest/gtest.h>

#include "cos/document.hpp"
#include "filters/flate.hpp"

namespace ts::fonts {
namespace {

// A document whose object 5 is a compressed "program" and whose font
// descriptor (object 6) points at it.
cos::Document document_with_program(const cos::Bytes& program) {
    cos::Document document;
    cos::Dictionary dict;
    cos::dict_set(dict, "Filter", cos::Object::name("FlateDecode"));
    cos::set_object(document, 5, 0,
                    cos::Object(cos::new_stream(dict, filters::flate_encode(program))));
    cos::Dictionary descriptor;
    cos::dict_set(descriptor, "FontFile2", cos::Object(cos::Reference{5, 0}));
    cos::set_object(document, 6, 0, cos::Object(std::move(descriptor)));
    return document;
}

// `descriptor` is held in a local so that the dictionary passed by reference stays alive during
// the fetch.
FetchedObject program_entry(const cos::Document& document) {
    const cos::SharedObject descriptor = cos::get_object(document, 6);
    return fetch_entry(document, *descriptor->as_dict(), "FontFile2", descriptor);
}

TEST(DecodeFontProgram, OneStreamIsDecodedOnceForEveryUse) {
    const cos::Bytes program(100'000, 0x42);
    cos::Document document = document_with_program(program);
    const auto first = decode_font_program(program_entry(document));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, program);
    // This compares shared pointers, not contents: a second decode with equal bytes would still
    // fail here.
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(decode_font_program(program_entry(document)), first);

    // Another stream under the same number is another program.
    const cos::Bytes other(10, 0x17);
    // The cache compares the holder's ownership as well as the object's address, so the new stream
    // cannot match the old entry.
    cos::set_object(document, 5, 0, cos::Object(cos::new_stream({}, other)));
    const auto second = decode_font_program(program_entry(document));
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, other);
}

TEST(DecodeFontProgram, NoStreamOrNoDataGivesNothing) {
    cos::Document document = document_with_program({});
    cos::Dictionary broken;
    cos::dict_set(broken, "Filter", cos::Object::name("NoSuchDecode"));
    cos::set_object(document, 5, 0, cos::Object(cos::new_stream(broken, {1, 2, 3})));
    EXPECT_FALSE(decode_font_program(program_entry(document)));
    // An empty `FetchedObject` holds no stream, so the call returns before it touches the cache.
    EXPECT_FALSE(decode_font_program(FetchedObject()));
}

}  // namespace
}  // namespace ts::fonts
