#pragma once
// An XML text parsed for a test, with its root element at hand.
#include <gtest/gtest.h>

#include <string_view>

#include "xfa/xml_reader.hpp"

namespace ts::xfa::testing {

class ParsedXml {
  public:
    explicit ParsedXml(std::string_view text) {
        auto read = read_xml(text, 1'000'000);
        EXPECT_TRUE(read.has_value()) << (read ? "" : read.error());
        if (read) document_ = std::move(*read);
    }
    ParsedXml(const ParsedXml&) = delete;
    ParsedXml& operator=(const ParsedXml&) = delete;

    XmlNode root() const { return document_.root(); }

  private:
    XmlDocument document_;
};

}  // namespace ts::xfa::testing
