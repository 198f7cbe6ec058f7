/*
 * Sorts raw data-file bytes into FDF, UTF-8 text or a refusal, and separately judges from the root
 * element whether text is XFA data. Classification tries the FDF marker first, then Unicode
 * decoding. The encoding named in the XML declaration then confirms that decoding, replaces it
 * with a Latin-1 reading of the raw bytes, or gets the file refused. No real XML parsing happens:
 * both lookups are plain string scans that keep no state between calls.
 */
#include "engine/data_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "xfa/xml_text.hpp"

namespace ts::engine {
namespace {

constexpr std::size_t kDeclarationWindow = 256;
constexpr std::size_t kRootWindow = 65536;
constexpr int kMaxPrologItems = 100;

constexpr std::array<std::string_view, 7> kUnicodeNames = {
    "utf8", "utf-8", "ascii", "us-ascii", "utf-16", "utf-16le", "utf-16be"};
constexpr std::array<std::string_view, 5> kLatin1Names = {"latin1", "latin-1", "cp1252",
                                                          "iso-8859-1", "windows-1252"};

bool one_of(std::string_view name, std::span<const std::string_view> names) {
    return std::ranges::find(names, name) != names.end();
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `limit` bytes, or nothing when that cut falls inside a character.
std::optional<std::string_view> whole_characters(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // The byte at the limit is the first one dropped, so a continuation byte there means its
    // character began before the cut.
    if (is_continuation(text[limit])) return std::nullopt;
    return text.substr(0, limit);
}

// XML's own white space between the items of a prolog.
std::string_view skip_xml_space(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r'))
        text.remove_prefix(1);
    return text;
}

std::string latin1_to_utf8(std::string_view bytes) {
    std::string out;
    // Code points below 256 take at most two UTF-8 bytes, as 0xE9 becomes C3 A9.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) base::append_utf8(out, static_cast<unsigned char>(c));
    return out;
}

DataRefusal unsupported(const std::string& name) {
    return {fmt::format(
        "the data file's encoding {} is not supported (UTF-8, UTF-16 and ISO-8859-1 are)", name)};
}

}  // namespace

std::optional<std::string> xml_declared_encoding(std::string_view text) {
    std::optional<std::string_view> head = whole_characters(text, kDeclarationWindow);
    if (!head) return std::nullopt;
    std::string_view rest = *head;
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    if (!rest.starts_with("<?xml")) return std::nullopt;
    std::size_t end = rest.find("?>", 5);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view declaration = rest.substr(0, end);
    std::size_t at = declaration.find("encoding=");
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view value = declaration.substr(at + 9);
    if (!value.empty()) {
        const char delimiter = value.front();
        value.remove_prefix(1);
        // Whatever character comes first serves as the quote. If it never recurs, find gives npos
        // and the rest of the declaration is kept, so `"koi8-r ` still yields koi8-r after
        // trimming.
        value = value.substr(0, value.find(delimiter));
    }
    std::string name(base::trim_white_space(value));
    std::ranges::transform(name, name.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return name;
}

bool looks_like_xfa_data(std::string_view text) {
    std::string_view rest = whole_characters(text, kRootWindow).value_or(text);
    while (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    for (int item = 0; item < kMaxPrologItems; ++item) {
        rest = skip_xml_space(rest);
        std::string_view end_mark;
        if (rest.starts_with("<?")) {
            end_mark = "?>";
        } else if (rest.starts_with("<!--")) {
            end_mark = "-->";
        } else if (rest.starts_with("<!")) {
            end_mark = ">";
        } else {
            break;
        }
        // The search starts behind the opening mark so that its characters can't also close the
        // item: in `<!-->` the dashes at index 2 would otherwise match.
        std::size_t end = rest.find(end_mark, end_mark == "-->" ? 4 : 2);
        if (end == std::string_view::npos) return false;
        rest.remove_prefix(end + end_mark.size());
    }
    rest = skip_xml_space(rest);
    if (!rest.starts_with('<')) return false;
    rest.remove_prefix(1);
    std::string_view name = rest.substr(0, rest.find_first_of(" \t\r\n/>"));
    // `f:xfdf` is judged as `xfdf`, while `ns:` leaves an empty local name, which is rejected.
    std::size_t colon = name.rfind(':');
    std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    return !(local.empty() || local == "xfdf" || local == "html" || local == "body" ||
             local == "fields");
}

DataFileKind classify_data_file(std::string_view bytes) {
    // This has to precede decoding, since the marker is plain ASCII and could otherwise pass as
    // text.
    if (bytes.size() > 3 && bytes.starts_with("%FDF")) return FdfData{};
    if (std::optional<xfa::XfaText> decoded = xfa::decode_xfa_text(bytes)) {
        std::string& text = decoded->text;
        std::optional<std::string> name = xml_declared_encoding(text);
        if (!name || one_of(*name, kUnicodeNames)) return DataText{std::move(text)};
        // A declared Latin-1 name wins even though the bytes decoded as Unicode, so the raw bytes
        // are converted, not the decoded text. A UTF-8 byte order mark contradicts such a name and
        // leads to refusal.
        if (one_of(*name, kLatin1Names)) {
            if (bytes.starts_with("\xEF\xBB\xBF")) return unsupported(*name);
            return DataText{latin1_to_utf8(bytes)};
        }
        return unsupported(*name);
    }
    // Decoding failed, so only a Latin-1 name readable in the raw bytes can still save the file.
    std::optional<std::string> name = xml_declared_encoding(bytes);
    if (name && one_of(*name, kLatin1Names)) return DataText{latin1_to_utf8(bytes)};
    return DataRefusal{"the data file is not UTF-8, UTF-16 or ISO-8859-1 text"};
}

}  // namespace ts::engine
