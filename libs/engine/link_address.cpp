/*
 * Decides whether an address may be used as a link and takes apart the host of a web address.
 * check_web_link_address is the main path: it trims, counts characters, looks for hidden ones and
 * reads the scheme, and the first test that fails decides the error. Web addresses then go through
 * http_authority and web_address_info, mailto addresses through check_mailto_body, and both must
 * also satisfy parse_url. web_address_info can be used alone to learn the normalised host and
 * whether its labels mix scripts. Nothing is kept between calls.
 */
#include "engine/link_address.hpp"

#include <fmt/format.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <bitset>
#include <vector>

#include "base/hex.hpp"
#include "base/utf8.hpp"
#include "engine/text_checks.hpp"
#include "base/white_space.hpp"
#include "engine/url_parser.hpp"

namespace ts::engine {

namespace {

// Compared with the code points left after trimming, not with bytes, so 2048 two-byte characters
// still fit.
constexpr std::size_t kMaxAddressCharacters = 2048;
// Counts decodings, not examinations: the raw text is examined before the first decoding, so
// mailto_round can run nine times.
constexpr int kMaxMailtoDecodings = 8;

bool link_is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool link_is_scheme_char(char c) {
    return link_is_alpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}
// Changes ASCII letters only. Bytes of longer UTF-8 sequences pass through untouched, so the
// lowered text has the same length and the same offsets.
char link_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = link_lower(c);
    return out;
}

// Underscore and hyphen belong to words, so "my_attach" and "x-insert" are single words that don't
// start with the prefixes mailto_round looks for.
bool is_word_char(char c) {
    return link_is_alpha(c) || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Examines the text in one state of decoding; check_mailto_body calls it again after each change.
// Encoded text is looked for first, so a body that has both problems is reported as EncodedText.
std::expected<void, LinkAddressError> mailto_round(std::string_view text) {
    // The closing mark is searched from open + 2, so the two marks can't share a question mark:
    // "=?=" alone passes. Looking at the first "=?" is enough, because a closing mark behind a
    // later one is also behind the first.
    const std::size_t open = text.find("=?");
    if (open != std::string_view::npos && text.find("?=", open + 2) != std::string_view::npos) {
        return std::unexpected(LinkAddressError::of(LinkAddressError::Kind::EncodedText));
    }
    // Writing the bound as i + 1 < size keeps text[i + 1] in range and avoids the wrap-around that
    // size() - 1 would give for empty text.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char next = text[i + 1];
        if (text[i] == '\\' && ((next >= '0' && next <= '9') || next == 'x' || next == 'X')) {
            return std::unexpected(LinkAddressError::of(LinkAddressError::Kind::EncodedText));
        }
    }
    const std::string low = lowered(text);
    for (std::size_t i = 0; i < low.size();) {
        if (!is_word_char(low[i]) || (i > 0 && is_word_char(low[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < low.size() && is_word_char(low[end])) ++end;
        const std::string_view word = std::string_view(low).substr(i, end - i);
        // Matching by prefix also catches "attachment" and "insertion". The word counts only when
        // '=' follows, with spaces, tabs, quotes or plus signs allowed between: in "attachment
        // \"'+=x" four characters are skipped before '=' is seen, while "attach the file" passes.
        if (word.size() > 5 && (word.starts_with("attach") || word.starts_with("insert"))) {
            std::size_t next = end;
            while (next < low.size() &&
                   std::string_view(" \t\"'+").find(low[next]) != std::string_view::npos) {
                ++next;
            }
            if (next < low.size() && low[next] == '=') {
                return std::unexpected(LinkAddressError::of(LinkAddressError::Kind::AttachFile));
            }
        }
        i = end;
    }
    return {};
}

std::string percent_decoded_text(std::string_view text) {
    return base::utf8_lossy(base::percent_decoded_bytes(text));
}

// The augmented script set of UTS #39 for one code point; nothing when the
// code point restricts nothing (Common or Inherited).
using ScriptSet = std::bitset<USCRIPT_CODE_LIMIT + 1>;

// No value and an empty set mean opposite things to label_mixes_scripts: no value is skipped as
// fitting any script, while an empty set fits none and makes the label count as mixed.
std::optional<ScriptSet> augmented_scripts(char32_t c) {
    // If a code point had more than 32 scripts, ICU would report a buffer overflow as a failure,
    // and the empty set would be returned. The status must start as U_ZERO_ERROR, because ICU
    // functions do nothing when handed a failure.
    UScriptCode codes[32];
    UErrorCode status = U_ZERO_ERROR;
    const int count = uscript_getScriptExtensions(static_cast<UChar32>(c), codes, 32, &status);
    ScriptSet set;
    if (U_FAILURE(status)) return set;
    if (count == 1 && (codes[0] == USCRIPT_COMMON || codes[0] == USCRIPT_INHERITED)) {
        return std::nullopt;
    }
    for (int i = 0; i < count; ++i) {
        const UScriptCode code = codes[i];
        if (code == USCRIPT_UNKNOWN || code < 0 || code >= USCRIPT_CODE_LIMIT) continue;
        set.set(code);
        // Scripts that are normally written together get a shared extra bit, so that they can
        // intersect. Han gives {Han, Han with Bopomofo, Japanese, Korean} and Hiragana gives
        // {Hiragana, Japanese}; together they leave Japanese, which counts as one script.
        if (code == USCRIPT_HAN) {
            set.set(USCRIPT_HAN_WITH_BOPOMOFO).set(USCRIPT_JAPANESE).set(USCRIPT_KOREAN);
        } else if (code == USCRIPT_HIRAGANA || code == USCRIPT_KATAKANA) {
            set.set(USCRIPT_JAPANESE);
        } else if (code == USCRIPT_HANGUL) {
            set.set(USCRIPT_KOREAN);
        } else if (code == USCRIPT_BOPOMOFO) {
            set.set(USCRIPT_HAN_WITH_BOPOMOFO);
        }
    }
    return set;
}

// Intersects the script sets of the label's characters; anything left means that one script covers
// them all. An empty label, or one of digits only, restricts nothing and so doesn't mix.
bool label_mixes_scripts(std::string_view label) {
    ScriptSet all;
    all.set();
    ScriptSet common = all;
    std::vector<ScriptSet> sets;
    for (char32_t c : base::code_points(label)) {
        const std::optional<ScriptSet> set = augmented_scripts(c);
        if (!set) continue;
        common &= *set;
        sets.push_back(*set);
    }
    if (common.any()) return false;
    // Latin is also accepted beside Chinese, Japanese or Korean writing. The sets without Latin
    // are intersected again: Latin with Hiragana leaves Japanese and passes, Latin with Greek
    // leaves only Greek and is a mix.
    ScriptSet without_latin = all;
    bool any_left = false;
    for (const ScriptSet& set : sets) {
        if (set.test(USCRIPT_LATIN)) continue;
        without_latin &= set;
        any_left = true;
    }
    if (!any_left || without_latin.none()) return true;
    return !without_latin.test(USCRIPT_HAN_WITH_BOPOMOFO) &&
           !without_latin.test(USCRIPT_JAPANESE) && !without_latin.test(USCRIPT_KOREAN);
}

// The views point into host, so its string must outlive the result. Empty labels are kept: "a..b"
// gives three, and an empty host gives one.
std::vector<std::string_view> labels_of(std::string_view host) {
    std::vector<std::string_view> labels;
    std::size_t start = 0;
    for (std::size_t dot = host.find('.');; dot = host.find('.', start)) {
        labels.push_back(host.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return labels;
}

}  // namespace

std::string LinkAddressError::message() const {
    switch (kind_) {
        case Kind::Empty:
            return "the address is empty";
        case Kind::TooLong:
            return fmt::format("the address is {} characters long", count_);
        case Kind::HiddenCharacters:
            return "the address contains hidden or invisible characters";
        case Kind::Incomplete:
            return "the address isn't a complete web or email address";
        case Kind::OtherScheme:
            return fmt::format("it is a \u201c{}:\u201d address", scheme_);
        case Kind::AttachFile:
            return "it asks your email app to attach or insert a file from your computer";
        case Kind::EncodedText:
            return "it contains encoded text that some email apps turn into other instructions";
    }
    return {};
}

std::optional<std::string> http_authority(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string scheme = lowered(address.substr(0, colon));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const std::string_view rest = address.substr(colon + 1);
    if (!rest.starts_with("//")) return std::nullopt;
    const std::string_view after = rest.substr(2);
    return std::string(after.substr(0, after.find_first_of("/?#\\")));
}

std::optional<std::string> http_host(std::string_view address) {
    const std::optional<std::string> authority = http_authority(address);
    if (!authority) return std::nullopt;
    std::string_view host = *authority;
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos)
        host.remove_prefix(at + 1);
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        return std::string(host.substr(0, close + 1));
    }
    host = host.substr(0, host.find(':'));
    if (host.empty()) return std::nullopt;
    return std::string(host);
}

std::optional<WebAddressInfo> web_address_info(std::string_view address) {
    if (!http_host(address)) return std::nullopt;
    const std::optional<ParsedUrl> url = parse_url(address);
    if (!url || !url->host) return std::nullopt;
    WebAddressInfo info{*url->host, false, false};
    for (std::string_view label : labels_of(info.host)) {
        if (label.size() >= 4 && label.starts_with("xn--")) info.international = true;
    }
    if (!info.international) return info;
    const std::optional<std::string> unicode = domain_to_unicode(info.host);
    // A host that can't be turned back into Unicode can't be compared by script, so it is reported
    // as mixed.
    if (!unicode) {
        info.mixed_scripts = true;
        return info;
    }
    // Each label is judged by itself: a Greek label in front of a Latin "com" is not a mix.
    for (std::string_view label : labels_of(*unicode)) {
        if (label_mixes_scripts(label)) {
            info.mixed_scripts = true;
            break;
        }
    }
    return info;
}

// Examines the raw text, then decodes and examines again until a decoding changes nothing.
// "%2561ttach=x" passes as typed, becomes "%61ttach=x", then "attach=x", which is refused.
std::expected<void, LinkAddressError> check_mailto_body(std::string_view body) {
    std::string text(body);
    if (auto round = mailto_round(text); !round) return round;
    for (int decoding = 0; decoding < kMaxMailtoDecodings; ++decoding) {
        std::string decoded = percent_decoded_text(text);
        if (decoded == text) return {};
        text = std::move(decoded);
        if (auto round = mailto_round(text); !round) return round;
    }
    return {};
}

std::expected<std::string, LinkAddressError> check_web_link_address(std::string_view address) {
    using Kind = LinkAddressError::Kind;
    // Trimming comes before the search for hidden characters, so a tab around the address is
    // dropped instead of refused.
    const std::string_view text = base::trim_white_space(address);
    if (text.empty()) return std::unexpected(LinkAddressError::of(Kind::Empty));
    const std::vector<char32_t> points = base::code_points(text);
    if (points.size() > kMaxAddressCharacters) {
        return std::unexpected(LinkAddressError::too_long(points.size()));
    }
    for (char32_t c : points) {
        if (is_hidden_character(c))
            return std::unexpected(LinkAddressError::of(Kind::HiddenCharacters));
    }
    const std::size_t colon = text.find(':');
    const std::string_view scheme_text = text.substr(0, colon);
    // The test for an empty scheme must stand before scheme_text[0]. Without a colon, scheme_text
    // is the whole text, and the first condition already refuses it.
    if (colon == std::string_view::npos || scheme_text.empty() || !link_is_alpha(scheme_text[0]) ||
        !std::all_of(scheme_text.begin(), scheme_text.end(), link_is_scheme_char)) {
        return std::unexpected(LinkAddressError::of(Kind::Incomplete));
    }
    const std::string scheme = lowered(scheme_text);
    // Anything shaped like a scheme gets this far, so "localhost:8080" is reported as a
    // "localhost:" address, not as incomplete.
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        return std::unexpected(LinkAddressError::other_scheme(scheme));
    }
    if (scheme == "mailto") {
        if (text.size() == colon + 1)
            return std::unexpected(LinkAddressError::of(Kind::Incomplete));
    } else {
        const std::optional<std::string> authority = http_authority(text);
        // Only the presence of a result from web_address_info counts here; its international and
        // mixed_scripts flags don't refuse an address.
        if (!authority || authority->find(' ') != std::string::npos || !web_address_info(text)) {
            return std::unexpected(LinkAddressError::of(Kind::Incomplete));
        }
    }
    const std::optional<ParsedUrl> url = parse_url(text);
    // Both readings of the address must agree on the scheme before it is accepted.
    if (!url || url->scheme != scheme)
        return std::unexpected(LinkAddressError::of(Kind::Incomplete));
    if (scheme == "mailto") {
        if (auto body = check_mailto_body(text.substr(colon + 1)); !body) {
            return std::unexpected(body.error());
        }
    }
    return std::string(text);
}

}  // namespace ts::engine
