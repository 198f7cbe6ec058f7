/*
 * Pins the exact output of both text functions, including inserted text that contains the pattern,
 * an empty pattern and an escaped ampersand before `lt;`.
 */
#include "base/xml_text.hpp"

#include <gtest/gtest.h>

namespace ts::base {
namespace {

TEST(XmlText, ReplacementsAndEntities) {
    std::string text = "a-b--c";
    replace_all(text, "-", "+-");
    EXPECT_EQ(text, "a+-b+-+-c") << "replacements are not scanned again";
    replace_all(text, "", "x");
    EXPECT_EQ(text, "a+-b+-+-c") << "an empty pattern changes nothing";
    EXPECT_EQ(xml_unescape("&amp;lt; &lt;&gt;&quot;&apos;&#65;"), "&lt; <>\"'&#65;");
}

}  // namespace
}  // namespace ts::base
