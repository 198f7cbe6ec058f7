#pragma once
// xmllint as an independent reader of written XML: the text parses, and an
// XPath reads it.
#include <string>

#include "cos/testing/save_oracle.hpp"

namespace ts::xfa::testing {

inline cos::testing::CommandResult xmllint(const std::string& text, const std::string& arguments) {
    cos::testing::TempFile file(cos::testing::bytes_of(text));
    return cos::testing::run_command("xmllint " + arguments + " " + file.path().string());
}

}  // namespace ts::xfa::testing
