#pragma once
// Test helpers for the PDF font readers: documents whose objects are written
// in PDF syntax, with plain or Flate-compressed streams.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "cos/open.hpp"
#include "cos/parser.hpp"
#include "cos/stream.hpp"

namespace ts::fonts::testing {

// One object parsed from PDF syntax.
inline cos::Object pdf_object(std::string_view text) {
    cos::Lexer lexer{std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())};
    auto object = cos::parse_object(lexer, 0);
    EXPECT_TRUE(object.has_value()) << "cannot parse " << text;
    return object ? std::move(*object) : cos::Object();
}

inline cos::Dictionary pdf_dict(std::string_view text) {
    cos::Object object = pdf_object(text);
    EXPECT_NE(object.as_dict(), nullptr) << text << " is no dictionary";
    return object.as_dict() ? std::move(*object.as_dict()) : cos::Dictionary{};
}

inline std::span<const std::uint8_t> byte_span(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A new document; tests put their objects at numbers from 10 on.
class TestDocument {
  public:
    cos::Document document = cos::new_document();

    void put(std::uint32_t number, std::string_view text) {
        cos::set_object(document, number, 0, pdf_object(text));
    }
    void put_stream(std::uint32_t number, std::string_view data, std::string_view dict = "<< >>") {
        cos::set_object(
            document, number, 0,
            cos::Object(cos::new_stream(pdf_dict(dict), cos::Bytes(data.begin(), data.end()))));
    }
    void put_flate_stream(std::uint32_t number, std::span<const std::uint8_t> data,
                          std::string_view dict = "<< >>") {
        cos::set_object(document, number, 0,
                        cos::Object(cos::new_flate_stream(pdf_dict(dict), data)));
    }
};

}  // namespace ts::fonts::testing
