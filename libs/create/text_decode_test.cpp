#include "create/text_decode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ts::create {
namespace {

std::string decoded(std::string_view bytes) {
    return decode_text_file({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

TEST(DecodeTextFile, TheMarkOrTheBytesDecide) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"\xEF\xBB\xBFhi\xEF\xBB\xBF", "hi\xEF\xBB\xBF"},  // only the first mark goes
        {"\xFF\xFE", ""},
        {"\xFF\xFEh\0i\0"s, "hi"},
        {"\xFE\xFF\0h\0i"s, "hi"},
        {"\xFF\xFE\x3D\xD8\x00\xDE"s, "\U0001F600"},  // a surrogate pair
        {"\xFF\xFE\x00\xD8h\0"s, "\uFFFDh"},          // a lone high surrogate
        {"\xFF\xFEh\0i"s, "h\uFFFD"},                 // an odd last byte
        {"h\0i\0"s, "h\0i\0"s},                       // valid UTF-8 stays as it is
        {"caf\xC3\xA9", "caf\u00E9"},
        {"\xFD", "\u0131"},            // windows-1254: ý becomes ı
        {"\xFD\xE1", "\u00FD\u00E1"},  // an acute vowel: windows-1252
        {"\x80\x81\x9E", "\u20AC\u0081\u017E"},
        {"\x9E\xF0", "\u009E\u011F"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(decoded(bytes), text) << bytes;
}

}  // namespace
}  // namespace ts::create
