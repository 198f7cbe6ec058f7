#pragma once
// The part of the WHATWG URL parser that web links need: the scheme, and for
// http and https the host (percent-decoding, IDNA through ICU's UTS #46,
// IPv4 number forms, IPv6) and port. Other schemes parse without a host, as
// the standard's opaque paths do.
#include <optional>
#include <string>
#include <string_view>

namespace ts::engine {

struct ParsedUrl {
    std::string scheme;               // lower case
    std::optional<std::string> host;  // serialised: ASCII domain, dotted IPv4 or [IPv6]
};

// Nothing when the standard's parser fails on the address.
std::optional<ParsedUrl> parse_url(std::string_view address);

// The standard's host parser for special schemes.
std::optional<std::string> parse_special_host(std::string_view input);

// UTS #46 to-Unicode of an ASCII domain; nothing when ICU reports an error.
std::optional<std::string> domain_to_unicode(std::string_view domain);

}  // namespace ts::engine
