/*
 * Turns the text of a file link into a normalised local path and reads the PDF file at such a
 * path. resolve_file_spec is the strict entry: it screens the raw text, hands it to
 * convert_file_spec and accepts only an absolute result. convert_file_spec decodes file URLs,
 * splits the path into a prefix and components, refuses device, drive and network forms, and joins
 * a relative path to the folder of the source document. All of this works on text alone; the file
 * system is touched only by read_local_pdf, which is called separately.
 */
#include "engine/file_spec.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "base/hex.hpp"
#include "base/utf8.hpp"
#include "engine/local_path.hpp"
#include "engine/text_checks.hpp"
#include "fonts/simple_encodings.hpp"

namespace ts::engine {

namespace {

// Written as ranges because the C library's isalpha depends on the locale and is undefined for
// negative values, which the bytes of non-ASCII characters are where char is signed.
bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_scheme_char(char c) {
    return is_ascii_alpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}
// Both slashes separate, whatever form the path has: "a\b.pdf" has two components and comes out as
// "a/b.pdf".
bool is_separator(char c) { return c == '/' || c == '\\'; }
// Changes ASCII capitals only, so the bytes of a multi-byte UTF-8 character pass through
// untouched.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
// The sizes must be compared first: this form of std::equal reads as many characters from `b` as
// `a` has.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// A scheme: two or more characters before the first ":", a letter first.
std::optional<std::string_view> scheme_of(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2 || !is_ascii_alpha(text[0]))
        return std::nullopt;
    const std::string_view scheme = text.substr(0, colon);
    // Stops texts whose colon comes later in an ordinary path, as in "a/b:c", where the slash is
    // no scheme character.
    if (!std::all_of(scheme.begin(), scheme.end(), is_scheme_char)) return std::nullopt;
    return scheme;
}

// CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9 and LPT0-9 (superscripts
// ¹ ² ³ too), judged on the part before the first "." or ":".
bool is_device_name(std::string_view name) {
    // An extension or trailing blanks do not hide a device: "nul.txt" and "aux .pdf" come down to
    // "nul" and "aux". Without "." or ":" the stem is the whole name.
    std::string_view stem = name.substr(0, name.find_first_of(".:"));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    for (std::string_view fixed : {"con", "prn", "aux", "nul", "conin$", "conout$"}) {
        if (equals_ignoring_case(stem, fixed)) return true;
    }
    if (stem.size() < 4) return false;
    const std::string_view head = stem.substr(0, 3);
    if (!equals_ignoring_case(head, "com") && !equals_ignoring_case(head, "lpt")) return false;
    const std::string_view digit = stem.substr(3);
    // Exactly one digit may follow: "com1" is a device, "com10" is not. The superscripts take two
    // bytes each in UTF-8, so they are compared as strings.
    return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" ||
           digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

// Refuses control characters, zero included, and four characters that look like a slash or
// backslash. is_separator does not split at those four, so a path with one would seem to have a
// folder that it does not have.
bool has_forbidden_character(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // next_code_point moves `pos` on, which is why the loop has no step of its own.
        const char32_t c = base::next_code_point(text, pos);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2215 || c == 0x29F5 || c == 0xFF0F ||
            c == 0xFF3C) {
            return true;
        }
    }
    return false;
}

// Bytes that are not UTF-8 are read as Windows-1252, whose five unassigned
// codes stay the C1 controls of the same value.
std::string windows_1252_text(std::string_view bytes) {
    const fonts::EncodingTable& table = fonts::base_encoding_table(fonts::BaseEncoding::WinAnsi);
    std::string text;
    for (char byte : bytes) {
        const auto b = static_cast<std::uint8_t>(byte);
        // Only 0x80 to 0x9F differ from the code points of the same value: 0x80 becomes U+20AC,
        // while 0xE9 stays U+00E9. A control character kept here is refused later, when
        // convert_file_spec checks the decoded text.
        const char32_t mapped = b >= 0x80 && b <= 0x9F && table[b] != 0 ? table[b] : char32_t{b};
        base::append_utf8(text, mapped);
    }
    return text;
}

// The choice is made for the whole text, not for each escape: "%C3%A9" and "%E9" both give é, but
// one byte that isn't UTF-8 makes all the others be read as Windows-1252 too.
std::string percent_decoded(std::string_view text) {
    const std::string bytes = base::percent_decoded_bytes(text);
    return base::is_valid_utf8(bytes) ? bytes : windows_1252_text(bytes);
}

// None is a relative path and Root one that starts with a separator. convert_file_spec goes on
// with these two only. Device paths have no value here, since parse_path reports them as an error.
enum class Prefix { None, Root, Drive, Network };

// The components are views into the parsed text, which must stay alive and unchanged while they
// are used.
struct ParsedPath {
    Prefix prefix = Prefix::None;
    std::vector<std::string_view> components;
};

// Empty parts are dropped, so repeated, leading and trailing separators vanish: "/a//b/" gives "a"
// and "b". Callers can rely on no component being empty.
std::vector<std::string_view> split_components(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !is_separator(text[end])) ++end;
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Splits the prefix off; the Windows forms are recognised so they can be
// refused. Network forms need a server and a share.
std::expected<ParsedPath, NotLocalReason> parse_path(std::string_view text) {
    ParsedPath path;
    const auto network = [&](std::string_view rest) -> std::expected<ParsedPath, NotLocalReason> {
        std::vector<std::string_view> parts;
        // Server and share are the first two texts between separators.
        std::size_t start = 0;
        // From "server/share/a.pdf" this skips the first two parts and leaves "a.pdf" for the
        // components. A missing server or share fails at once, as it leaves nothing between two
        // separators.
        for (int i = 0; i < 2; ++i) {
            std::size_t end = start;
            while (end < rest.size() && !is_separator(rest[end])) ++end;
            if (end == start) return std::unexpected(NotLocalReason::OtherComputer);
            // Capped at the size, because a share that ends the text would put the start one past
            // it, where substr throws.
            start = std::min(rest.size(), end + 1);
        }
        path.prefix = Prefix::Network;
        path.components = split_components(rest.substr(start));
        return path;
    };
    const auto after_component = [&](std::size_t from) {
        std::size_t end = from;
        while (end < text.size() && !is_separator(text[end])) ++end;
        return end;
    };

    // This form must be tested before the general double separator below, which would match it as
    // well. Only the backslash spelling is taken here: "\\?\C:\a" is a drive,
    // "\\?\UNC\server\share\a" a network path, anything else a device.
    if (text.starts_with("\\\\?\\")) {
        const std::size_t end = after_component(4);
        const std::string_view first = text.substr(4, end - 4);
        const bool followed = end < text.size();
        if (first.size() == 2 && is_ascii_alpha(first[0]) && first[1] == ':' && followed) {
            path.prefix = Prefix::Drive;
            path.components = split_components(text.substr(end));
            return path;
        }
        if (equals_ignoring_case(first, "UNC") && followed) return network(text.substr(end + 1));
        return std::unexpected(NotLocalReason::Device);
    }
    // Forward slashes count too, so "//server/share/a.pdf" is a network path and not an absolute
    // one with a doubled slash.
    if (text.size() >= 2 && is_separator(text[0]) && is_separator(text[1])) {
        const std::size_t end = after_component(2);
        const std::string_view first = text.substr(2, end - 2);
        if (first == "?" || first == ".") {
            // The part after "?" or "." decides: UNC leads on to a server and share, everything
            // else is a device. The cap and the test of `end` cover a text that stops right after
            // the mark.
            const std::size_t next_end = after_component(std::min(text.size(), end + 1));
            const std::string_view next =
                end < text.size() ? text.substr(end + 1, next_end - end - 1) : std::string_view();
            if (equals_ignoring_case(next, "UNC")) {
                return network(next_end < text.size() ? text.substr(next_end + 1)
                                                      : std::string_view());
            }
            return std::unexpected(NotLocalReason::Device);
        }
        return network(text.substr(2));
    }
    if (text.size() >= 3 && is_separator(text[0]) && text[1] == '?' && text[2] == '?' &&
        (text.size() == 3 || is_separator(text[3]))) {
        return std::unexpected(NotLocalReason::Device);
    }
    // What follows the colon does not matter: "C:a.pdf" counts as a drive path just as "C:/a.pdf"
    // does.
    if (text.size() >= 2 && is_ascii_alpha(text[0]) && text[1] == ':') {
        path.prefix = Prefix::Drive;
        path.components = split_components(text.substr(2));
        return path;
    }
    path.prefix = !text.empty() && is_separator(text[0]) ? Prefix::Root : Prefix::None;
    path.components = split_components(text);
    return path;
}

// Device names and colons are refused only in a path of Windows form: in a
// Linux path they are ordinary parts of a file name.
std::optional<NotLocalReason> check_component(std::string_view component, bool windows_form) {
    // Tested before the colon, so that "nul:" is reported as a device and not merely as invalid.
    if (windows_form && is_device_name(component)) return NotLocalReason::Device;
    if (windows_form && component.find(':') != std::string_view::npos)
        return NotLocalReason::Invalid;
    const bool dots_and_spaces = std::all_of(component.begin(), component.end(),
                                             [](char c) { return c == '.' || c == ' '; });
    // Names like "..." or ". ." are refused in both forms of path, while "." and ".." pass and are
    // resolved by convert_file_spec.
    if (dots_and_spaces && component != "." && component != "..") return NotLocalReason::Invalid;
    return std::nullopt;
}

// A file URL as the text of a path: the local host dropped, escapes decoded,
// "/C|/" read as a drive.
std::string file_url_path(std::string_view url) {
    std::string_view rest = url.substr(5);
    // Query and fragment are cut off before decoding, so an escaped mark stays part of the name:
    // "a%23b.pdf" becomes "a#b.pdf".
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string text = percent_decoded(rest);
    if (text.starts_with("//")) {
        // "///home/a.pdf" has an empty host and becomes "/home/a.pdf"; "//localhost/a.pdf" becomes
        // "/a.pdf". Any other host stays in the text, so that parse_path sees a network path and
        // it is refused.
        const std::size_t host_end = std::min(text.find_first_of("/\\", 2), text.size());
        const std::string_view host = std::string_view(text).substr(2, host_end - 2);
        if (host.empty() || equals_ignoring_case(host, "localhost")) text.erase(0, host_end);
    }
    // "/C:/..." or "/C|/...": a drive letter.
    if (text.size() >= 3 && is_separator(text[0]) && is_ascii_alpha(text[1]) &&
        (text[2] == ':' || text[2] == '|') && (text.size() == 3 || is_separator(text[3]))) {
        // Without the leading separator parse_path recognises the drive. Left as "/C:/a", the text
        // would pass for an absolute path whose first folder is named "C:".
        text = std::string(1, text[1]) + ":" + text.substr(3);
    }
    return text;
}

}  // namespace

// The switch has no default, so a compiler that warns about missing cases can point out a new
// reason; the return after it serves Invalid.
std::string not_local_reason_text(NotLocalReason reason) {
    switch (reason) {
        case NotLocalReason::OtherComputer:
            return "the path is on another computer";
        case NotLocalReason::Device:
            return "the path names a device, not a file";
        case NotLocalReason::NotFilePath:
            return "the link is not a file path";
        case NotLocalReason::Invalid:
            break;
    }
    return "the path is not valid";
}

// reason_ is read only for NotLocal and text_ only for Unreadable; the other kinds have fixed
// texts.
std::string FileSpecError::message() const {
    switch (kind_) {
        case Kind::Empty:
            return "the file specification is empty";
        case Kind::TooLong:
            return "the file specification is too long";
        case Kind::HiddenCharacters:
            return "the file specification contains hidden or control characters";
        case Kind::NotLocal:
            return "only local document paths are supported: " + not_local_reason_text(reason_);
        case Kind::NeedsSourcePath:
            return "a relative link needs a source document path";
        case Kind::NotPdf:
            return "the linked file is not a .pdf file";
        case Kind::NotRegularFile:
            return "the linked path is not a regular file";
        case Kind::TooLarge:
            return "the linked file is too large to open";
        case Kind::Unreadable:
            break;
    }
    return "the linked file couldn't be read: " + text_;
}

// With an empty `source_path` a relative spec stays relative. With "/docs/x.pdf" as the source,
// "../b.pdf" becomes "/b.pdf". On success the result is never empty.
std::expected<std::string, NotLocalReason> convert_file_spec(std::string_view spec,
                                                             std::string_view source_path) {
    if (has_forbidden_character(spec)) return std::unexpected(NotLocalReason::Invalid);
    std::string text(spec);
    // Has to come before the scheme test, which would refuse "file:" like any other scheme.
    if (text.size() >= 5 && equals_ignoring_case(std::string_view(text).substr(0, 5), "file:")) {
        text = file_url_path(text);
        // Checked a second time because decoding can bring out characters that the escapes
        // concealed: "%00" passes the first check as three plain characters.
        if (has_forbidden_character(text)) return std::unexpected(NotLocalReason::Invalid);
    } else if (const std::optional<std::string_view> scheme = scheme_of(text)) {
        // "con:" has the shape of a scheme but names a device, and it is reported as one.
        return std::unexpected(is_device_name(*scheme) ? NotLocalReason::Device
                                                       : NotLocalReason::NotFilePath);
    }

    std::expected<ParsedPath, NotLocalReason> parsed = parse_path(text);
    if (!parsed) return std::unexpected(parsed.error());
    // One backslash anywhere is enough to make the device and colon rules apply: "a\aux.pdf" is
    // refused, "a/aux.pdf" is not.
    const bool windows_form =
        parsed->prefix == Prefix::Drive || parsed->prefix == Prefix::Network ||
        text.find('\\') != std::string::npos;
    // Runs before the network and drive forms are refused, so a device name inside a share is
    // reported as a device.
    for (std::string_view component : parsed->components) {
        if (const auto reason = check_component(component, windows_form))
            return std::unexpected(*reason);
    }
    // A Linux system has no drives and reaches no share: those forms name no
    // local file.
    if (parsed->prefix == Prefix::Network) return std::unexpected(NotLocalReason::OtherComputer);
    if (parsed->prefix == Prefix::Drive) return std::unexpected(NotLocalReason::Invalid);

    std::vector<std::string_view> joined;
    bool absolute = parsed->prefix == Prefix::Root;
    if (parsed->prefix == Prefix::None && !source_path.empty()) {
        const std::expected<ParsedPath, NotLocalReason> source = parse_path(source_path);
        if (!source) return std::unexpected(source.error());
        if (source->prefix == Prefix::Network)
            return std::unexpected(NotLocalReason::OtherComputer);
        if (source->prefix == Prefix::Drive) return std::unexpected(NotLocalReason::Invalid);
        absolute = source->prefix == Prefix::Root;
        joined.assign(source->components.begin(), source->components.end());
        // The last component is the source document itself; its folder is what the link is
        // relative to.
        if (!joined.empty()) joined.pop_back();
    }
    joined.insert(joined.end(), parsed->components.begin(), parsed->components.end());

    std::vector<std::string_view> normal;
    for (std::string_view component : joined) {
        if (component == ".") continue;
        // Above the root there is nothing, so an absolute path that climbs past it is refused,
        // while a relative one keeps its leading "..". Elsewhere ".." removes the component before
        // it as text, without looking at symbolic links: "/a/b/../c" becomes "/a/c".
        if (component == ".." && (normal.empty() || normal.back() == "..")) {
            if (absolute) return std::unexpected(NotLocalReason::Invalid);
            normal.push_back(component);
        } else if (component == "..") {
            normal.pop_back();
        } else {
            normal.push_back(component);
        }
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < normal.size(); ++i) {
        if (i > 0) result += '/';
        result += normal[i];
    }
    // Reached only by a relative path whose parts cancel out, such as "a/..".
    if (result.empty()) return std::string(".");
    return result;
}

// Stricter than convert_file_spec: any scheme is refused here, "file:" included, and the result
// must be absolute.
std::expected<std::string, FileSpecError> resolve_file_spec(std::string_view source_path,
                                                            std::string_view spec) {
    using Kind = FileSpecError::Kind;
    // Starts as true, so that an empty text, for which the loop never runs, is reported as empty
    // too.
    bool blank = true;
    bool hidden = false;
    for (std::size_t pos = 0; pos < spec.size();) {
        const char32_t c = base::next_code_point(spec, pos);
        blank = blank && is_white_space(c);
        hidden = hidden || is_hidden_character(c);
    }
    if (blank) return std::unexpected(FileSpecError::of(Kind::Empty));
    // The limit counts bytes, not characters. A text of blanks alone is reported as empty, however
    // long it is.
    if (spec.size() > kMaxFileSpecBytes) return std::unexpected(FileSpecError::of(Kind::TooLong));
    if (hidden) return std::unexpected(FileSpecError::of(Kind::HiddenCharacters));
    if (scheme_of(spec))
        return std::unexpected(FileSpecError::not_local(NotLocalReason::NotFilePath));
    std::expected<std::string, NotLocalReason> path = convert_file_spec(spec, source_path);
    if (!path) return std::unexpected(FileSpecError::not_local(path.error()));
    // Still relative means that the spec had no root and that the source path was empty or
    // relative itself.
    if (!path->starts_with('/')) return std::unexpected(FileSpecError::of(Kind::NeedsSourcePath));
    return std::move(*path);
}

std::expected<std::vector<std::uint8_t>, FileSpecError> read_local_pdf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The name needs something before the extension, so ".pdf" alone is refused, while "A.PDF"
    // passes. The test comes before the file is opened, so a path with another extension is never
    // touched.
    const bool pdf_name = name != ".." && name.size() > 4 &&
                          equals_ignoring_case(name.substr(name.size() - 4), ".pdf");
    if (!pdf_name) return std::unexpected(FileSpecError::of(FileSpecError::Kind::NotPdf));
    auto bytes = open_local_file_checked(path);
    if (!bytes) return std::unexpected(FileSpecError::unreadable(bytes.error()));
    return std::move(*bytes);
}

}  // namespace ts::engine
