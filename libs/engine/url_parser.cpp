/*
 * Turns an address into a scheme and, for http and https, a serialised host, giving nothing as
 * soon as a step fails. parse_url cuts the text into scheme, authority, host and port, then hands
 * the host to parse_special_host. That sends bracketed text through the IPv6 parser and
 * serialiser, and other text through percent-decoding, ICU and the check for forbidden characters,
 * in that order. A resulting name whose last label is numeric must then parse as IPv4. The one
 * piece of shared state is the ICU handle, opened on first use.
 */
#include "engine/url_parser.hpp"

#include <fmt/format.h>
#include <unicode/uidna.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/utf8.hpp"

namespace ts::engine {

namespace {

// Host names are short; longer ones are refused before ICU sees them.
constexpr std::size_t kMaxHostBytes = 4096;

bool url_is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_hex(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The caller must have checked the character with is_ascii_hex. Setting bit 0x20 folds upper case
// to lower: 'B' (0x42) becomes 'b' (0x62), which gives 1 + 10 = 11.
int hex_value(char c) {
    if (is_ascii_digit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}
char url_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string percent_decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so an incomplete or malformed escape such as "%4"
        // at the end or "%zz" is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size() && is_ascii_hex(text[i + 1]) &&
            is_ascii_hex(text[i + 2])) {
            out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            // Skips the digits just used. Output is not scanned again, so "%2541" gives "%41" and
            // not "A".
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

struct IdnaDeleter {
    void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// The WHATWG flags: CheckBidi, CheckJoiners, nontransitional; no STD3 rules.
const UIDNA* uts46() {
    // Opened once and kept until the program ends. A failed open is kept too, as null, and
    // run_idna then returns nothing on every call.
    static const std::unique_ptr<UIDNA, IdnaDeleter> idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        UIDNA* made =
            uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
                            &status);
        return std::unique_ptr<UIDNA, IdnaDeleter>(U_SUCCESS(status) ? made : nullptr);
    }();
    return idna.get();
}

// CheckHyphens and VerifyDnsLength are off in the URL standard.
constexpr std::uint32_t kIgnoredIdnaErrors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

// Serves both directions, because the two ICU functions passed in take the same arguments. Any
// failure, including a handle that could not be opened, becomes an empty result.
template <class Convert>
std::optional<std::string> run_idna(std::string_view input, Convert convert) {
    const UIDNA* idna = uts46();
    if (!idna || input.size() > kMaxHostBytes) return std::nullopt;
    // With the input capped at 4096 bytes this is at most 16448, so the casts to int32_t cannot
    // overflow. If ICU needs more room it sets a failing status, and the result is nothing, not a
    // cut name.
    std::string out(input.size() * 4 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = convert(idna, input.data(), static_cast<int32_t>(input.size()),
                                   out.data(), static_cast<int32_t>(out.size()), &info, &status);
    // ICU reports in two places: status for a failed call, info.errors for faults in the name
    // itself. Both have to be looked at, since a faulty name can leave status successful.
    if (U_FAILURE(status) || (info.errors & ~kIgnoredIdnaErrors) != 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

bool is_forbidden_domain_code_point(char c) {
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
    // would pass for control characters.
    const auto b = static_cast<std::uint8_t>(c);
    if (b <= 0x20 || b == 0x7F) return true;
    constexpr std::string_view kForbidden = "#%/:<>?@[\\]^|";
    return kForbidden.find(c) != std::string_view::npos;
}

// One IPv4 part: decimal, 0x hexadecimal or 0 octal; nothing when invalid.
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
    if (part.empty()) return std::nullopt;
    int radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        part.remove_prefix(2);
        radix = 16;
    } else if (part.size() >= 2 && part[0] == '0') {
        part.remove_prefix(1);
        radix = 8;
    }
    // Reached by a bare "0x", which counts as zero. A single "0" is too short for either prefix
    // and is read as decimal.
    if (part.empty()) return 0;
    std::uint64_t value = 0;
    for (char c : part) {
        int digit = -1;
        if (radix == 16 && is_ascii_hex(c)) digit = hex_value(c);
        if (radix == 10 && is_ascii_digit(c)) digit = c - '0';
        if (radix == 8 && c >= '0' && c <= '7') digit = c - '0';
        if (digit < 0) return std::nullopt;
        value = value * radix + digit;
        // The cap stops a long run of digits from wrapping round to a small value. It lies above
        // 2^32, the largest limit parse_ipv4 uses, so a capped number is still refused there.
        if (value > 0xFFFF'FFFFULL * 256) value = 0xFFFF'FFFFULL * 256;  // already out of range
    }
    return value;
}

// Decides whether a host must be IPv4. Only the last label counts: "example.0x1f" answers true,
// and parse_ipv4 then refuses it because of "example", so it is not kept as a domain.
bool ends_in_a_number(std::string_view host) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t dot = host.find('.');; dot = host.find('.', start)) {
        parts.push_back(host.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // One trailing dot is allowed, so "1.2.3.4." is judged by its "4". An empty host has a single
    // empty part and is not a number.
    if (parts.back().empty()) {
        if (parts.size() == 1) return false;
        parts.pop_back();
    }
    // All digits (even invalid octal such as 09), or "0x" with hexadecimal digits.
    const std::string_view last = parts.back();
    if (!last.empty() && std::all_of(last.begin(), last.end(), is_ascii_digit)) return true;
    return ipv4_number(last).has_value();
}

// Accepts one to four parts, the last filling all the bytes that the others leave. "127.1" has the
// parts 127 and 1, so the address is 1 + (127 << 24), written as 127.0.0.1.
std::optional<std::string> parse_ipv4(std::string_view host) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t dot = host.find('.');; dot = host.find('.', start)) {
        parts.push_back(host.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (parts.back().empty() && parts.size() > 1) parts.pop_back();
    if (parts.size() > 4) return std::nullopt;
    std::vector<std::uint64_t> numbers;
    for (std::string_view part : parts) {
        const std::optional<std::uint64_t> number = ipv4_number(part);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) return std::nullopt;
    }
    // The limit is 2^32 for one part, 2^24 for two, 2^16 for three and 256 for four. "1.2.65536"
    // therefore fails, while "1.2.65535" gives 1.2.255.255.
    const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
    if (numbers.back() >= limit) return std::nullopt;
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
    return fmt::format("{}.{}.{}.{}", address >> 24, (address >> 16) & 255, (address >> 8) & 255,
                       address & 255);
}

// Fills the pieces from the left and notes in compress the index just after a "::". The pieces
// behind it are moved to the right end once the input is used up.
std::optional<std::array<std::uint16_t, 8>> parse_ipv6(std::string_view input) {
    std::array<std::uint16_t, 8> address{};
    int piece = 0;
    int compress = -1;
    std::size_t p = 0;
    // Reading past the end gives a null character, so looking ahead needs no bounds check. A null
    // in the input looks the same, hence the separate tests of p against the size.
    const auto at = [&](std::size_t i) { return i < input.size() ? input[i] : '\0'; };
    if (at(p) == ':') {
        if (at(p + 1) != ':') return std::nullopt;
        p += 2;
        // The "::" uses up one piece, left at zero, so it always stands for at least one zero
        // piece.
        compress = ++piece;
    }
    while (p < input.size()) {
        if (piece == 8) return std::nullopt;
        // The single colon after a piece is consumed with that piece, so a colon found here is the
        // second of a "::". Only one is allowed, as two would leave the lengths of the gaps open.
        if (at(p) == ':') {
            if (compress != -1) return std::nullopt;
            ++p;
            compress = ++piece;
            continue;
        }
        unsigned value = 0;
        int length = 0;
        while (length < 4 && p < input.size() && is_ascii_hex(at(p))) {
            value = value * 16 + hex_value(at(p));
            ++p;
            ++length;
        }
        if (at(p) == '.' && p < input.size()) {
            if (length == 0) return std::nullopt;
            // The digits just read as hexadecimal are the first decimal number of a dotted tail,
            // so the position goes back to read them again. The tail needs two pieces, so it may
            // start at piece 6 at the latest.
            p -= length;
            if (piece > 6) return std::nullopt;
            int numbers_seen = 0;
            while (p < input.size()) {
                int ipv4_piece = -1;
                if (numbers_seen > 0) {
                    if (at(p) == '.' && numbers_seen < 4) {
                        ++p;
                    } else {
                        return std::nullopt;
                    }
                }
                if (!is_ascii_digit(at(p)) || p >= input.size()) return std::nullopt;
                while (p < input.size() && is_ascii_digit(at(p))) {
                    const int number = at(p) - '0';
                    if (ipv4_piece == -1) {
                        ipv4_piece = number;
                    } else if (ipv4_piece == 0) {
                        return std::nullopt;
                    } else {
                        ipv4_piece = ipv4_piece * 10 + number;
                    }
                    if (ipv4_piece > 255) return std::nullopt;
                    ++p;
                }
                // Two numbers share one piece: 192 and then 168 give 192 * 256 + 168 = 0xC0A8. The
                // index moves on after the second and fourth numbers.
                address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4) ++piece;
            }
            if (numbers_seen != 4) return std::nullopt;
            break;
        }
        if (p < input.size() && at(p) == ':') {
            ++p;
            // A single colon must be followed by something, so "1:" fails. Any other character
            // left after four digits, such as a fifth digit, fails in the next branch.
            if (p >= input.size()) return std::nullopt;
        } else if (p < input.size()) {
            return std::nullopt;
        }
        address[piece] = static_cast<std::uint16_t>(value);
        ++piece;
    }
    if (compress != -1) {
        int swaps = piece - compress;
        piece = 7;
        // Moves the pieces after the "::" to the end, last one first. For "::1", compress is 1 and
        // piece is 2, so one swap exchanges address[1] with address[7] and leaves zeros between.
        while (piece != 0 && swaps > 0) {
            std::swap(address[piece], address[compress + swaps - 1]);
            --piece;
            --swaps;
        }
    } else if (piece != 8) {
        return std::nullopt;
    }
    return address;
}

std::string serialise_ipv6(const std::array<std::uint16_t, 8>& address) {
    // The first longest run of two or more zero pieces is compressed.
    int best = -1, best_length = 1;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && address[j] == 0) ++j;
        // The strict comparison keeps the earlier of two equal runs, and the starting length of 1
        // leaves a lone zero uncompressed.
        if (j - i > best_length) {
            best = i;
            best_length = j - i;
        }
        i = j == i ? i + 1 : j;
    }
    std::string out = "[";
    bool ignore_zero = false;
    for (int i = 0; i < 8; ++i) {
        if (ignore_zero && address[i] == 0) continue;
        ignore_zero = false;
        if (best == i) {
            // A piece before the run has already written its colon, so one more completes the
            // "::"; at the start both are needed. Pieces 1, six zeros and 1 give "1:" + ":" + "1".
            out += i == 0 ? "::" : ":";
            ignore_zero = true;
            continue;
        }
        out += fmt::format("{:x}", address[i]);
        if (i != 7) out += ':';
    }
    return out + "]";
}

}  // namespace

std::optional<std::string> parse_special_host(std::string_view input) {
    if (input.starts_with('[')) {
        if (!input.ends_with(']')) return std::nullopt;
        // An opening bracket alone has failed the test above, so the size is at least 2 here. "[]"
        // passes an empty text, which parse_ipv6 refuses.
        const auto address = parse_ipv6(input.substr(1, input.size() - 2));
        if (!address) return std::nullopt;
        return serialise_ipv6(*address);
    }
    const std::string domain = base::utf8_lossy(percent_decode(input));
    std::optional<std::string> ascii = run_idna(domain, uidna_nameToASCII_UTF8);
    if (!ascii || ascii->empty()) return std::nullopt;
    // The check runs on the converted name, so a delimiter hidden by an escape is caught: "a%2Fb"
    // has become "a/b" by now.
    if (std::any_of(ascii->begin(), ascii->end(), is_forbidden_domain_code_point))
        return std::nullopt;
    // Tested after the conversion, so that digits ICU maps to ASCII, such as full-width ones, are
    // also read as IPv4.
    if (ends_in_a_number(*ascii)) return parse_ipv4(*ascii);
    return ascii;
}

std::optional<std::string> domain_to_unicode(std::string_view domain) {
    return run_idna(domain, uidna_nameToUnicodeUTF8);
}

std::optional<ParsedUrl> parse_url(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !url_is_alpha(address[0])) {
        return std::nullopt;
    }
    ParsedUrl url;
    for (char c : address.substr(0, colon)) {
        if (!url_is_alpha(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.') {
            return std::nullopt;
        }
        url.scheme.push_back(url_lower(c));
    }
    // Success without a host: the caller sees a scheme and an empty host, and nothing after the
    // colon has been checked.
    if (url.scheme != "http" && url.scheme != "https") return url;

    // Special schemes: any run of slashes and backslashes, then the
    // authority up to the path, query or fragment.
    std::string_view rest = address.substr(colon + 1);
    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/\\?#"));
    // The last "@" ends the user information, so "a@b@host" has the host "host".
    const std::size_t at = authority.rfind('@');
    const std::string_view host_and_port =
        at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (at != std::string_view::npos && host_and_port.empty()) return std::nullopt;

    std::size_t port_colon = std::string_view::npos;
    bool in_brackets = false;
    for (std::size_t i = 0; i < host_and_port.size(); ++i) {
        if (host_and_port[i] == '[') in_brackets = true;
        if (host_and_port[i] == ']') in_brackets = false;
        // Colons inside brackets belong to an IPv6 address. In "[::1]:80" only the colon before 80
        // starts the port.
        if (host_and_port[i] == ':' && !in_brackets) {
            port_colon = i;
            break;
        }
    }
    const std::string_view host_text = host_and_port.substr(0, port_colon);
    if (host_text.empty()) return std::nullopt;
    if (port_colon != std::string_view::npos) {
        const std::string_view port = host_and_port.substr(port_colon + 1);
        std::uint32_t value = 0;
        // The port is checked but not stored, and an empty one, as in "host:", is accepted.
        // Testing the range after each digit keeps value from overflowing.
        for (char c : port) {
            if (!is_ascii_digit(c)) return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
            if (value > 65535) return std::nullopt;
        }
    }
    url.host = parse_special_host(host_text);
    if (!url.host) return std::nullopt;
    return url;
}

}  // namespace ts::engine
