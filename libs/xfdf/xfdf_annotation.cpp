/*
 * Turns one XFDF comment element into a PDF annotation dictionary. A rectangle of four finite
 * numbers is required and its absence rejects the comment, while most other malformed parts merely
 * leave out their key. Attributes are read first, then the callout and then the child elements;
 * the callout step has to follow the line endings because it replaces what they stored. Numbers
 * pass through finite filters on the way, and the colour and ink parsing can also be called on
 * their own.
 */
#include "xfdf/xfdf_annotation.hpp"

#include <algorithm>
#include <cmath>

#include "base/white_space.hpp"
#include "xfdf/comment_placement.hpp"
#include "xfdf/xml_reader.hpp"

namespace ts::xfdf {
namespace {

struct FlagWord {
    std::string_view word;
    std::int64_t bit;
};

// Each word stands for one bit of the annotation's /F entry; a word outside this table adds
// nothing.
constexpr FlagWord kFlagWords[] = {
    {"invisible", 1}, {"hidden", 2},    {"print", 4},    {"nozoom", 8},         {"norotate", 16},
    {"noview", 32},   {"readonly", 64}, {"locked", 128}, {"togglenoview", 256},
};

// Folds only A to Z, by adding 32, so the result does not depend on the locale and bytes of
// non-ASCII text must match exactly.
bool equals_ascii_folded(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return fold(x) == fold(y);
    });
}

// Non-finite numbers are dropped: no infinite or NaN real is ever stored.
std::vector<double> finite_numbers(std::string_view text) {
    std::vector<double> numbers = parse_number_list(text);
    std::erase_if(numbers, [](double n) { return !std::isfinite(n); });
    return numbers;
}

cos::Object real_array(const std::vector<double>& numbers) {
    cos::Array array;
    array.reserve(numbers.size());
    for (const double n : numbers) array.push_back(cos::Object::real(n));
    return cos::Object(std::move(array));
}

// A missing attribute, unreadable text and an infinite or NaN number all give nullopt, so callers
// need one test before they store a key.
std::optional<double> finite_number(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    const auto number = parse_xfdf_number(*text);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

// Looks at the first child only: if that is an element, the result is empty even when text
// follows. The view points into the XML tree and must not outlive it.
std::string_view first_text(const pugi::xml_node& element) {
    const pugi::xml_node first = element.first_child();
    if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) {
        return first.value();
    }
    return {};
}

// Words are cut at commas, trimmed and compared without regard to case: "print, ReadOnly" gives 4
// | 64 = 68. An empty text is one empty piece, which matches no word and gives 0.
std::int64_t flag_bits(std::string_view value) {
    std::int64_t bits = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t cut = value.find(',', start);
        const std::string_view piece = base::trim_white_space(value.substr(
            start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        for (const FlagWord& flag : kFlagWords) {
            if (equals_ascii_folded(piece, flag.word)) bits |= flag.bit;
        }
        // The test for the last piece comes after the lookup, so the word behind the final comma
        // is still counted.
        if (cut == std::string_view::npos) return bits;
        start = cut + 1;
    }
}

// Gives each line break as a single CR: "a\r\nb\nc" becomes "a\rb\rc". A lone CR passes through
// unchanged.
std::string line_breaks_as_cr(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '\r';
            // Skips the LF of the pair, which would otherwise add a second CR.
            ++i;
        } else if (text[i] == '\n') {
            out += '\r';
        } else {
            out += text[i];
        }
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A colour that cannot be read leaves the key out instead of storing a default such as black.
void set_colour(cos::Dictionary& dict, std::string_view key,
                std::optional<std::string_view> value) {
    if (!value) return;
    if (const auto colour = parse_xfdf_colour(*value)) {
        cos::dict_set(dict, key, real_array({(*colour)[0], (*colour)[1], (*colour)[2]}));
    }
}

// Runs only for elements with a callout line of two or three points, that is 4 or 6 finite
// numbers. With any other count it returns early, so fringe and intent are not read and an /LE set
// before stays as it is.
void read_callout(const pugi::xml_node& element, cos::Dictionary& dict) {
    const auto callout = plain_attribute(element, "callout");
    if (!callout) return;
    const std::vector<double> numbers = finite_numbers(*callout);
    if (numbers.size() != 4 && numbers.size() != 6) return;
    cos::dict_set(dict, "CL", real_array(numbers));
    if (const auto fringe = plain_attribute(element, "fringe")) {
        if (const auto rd = finite_numbers(*fringe); rd.size() == 4) {
            cos::dict_set(dict, "RD", real_array(rd));
        }
    }
    cos::dict_set(
        dict, "IT",
        cos::Object::name(plain_attribute(element, "intent").value_or("FreeTextCallout")));
    // With a callout /LE is a single name, not the pair of names the caller stored from head and
    // tail. Without a head that pair is removed, so a tail alone does not survive here.
    if (const auto head = plain_attribute(element, "head")) {
        cos::dict_set(dict, "LE", cos::Object::name(*head));
    } else {
        cos::dict_remove(dict, "LE");
    }
}

void read_children(const pugi::xml_node& element, cos::Dictionary& dict) {
    for (const pugi::xml_node& child : element.children()) {
        // Text and comments between the child elements are nodes too and are passed over.
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = local_name(child);
        if (name == "inklist") {
            cos::Array gestures;
            for (cos::Array& gesture : read_ink_gestures(child)) {
                gestures.push_back(cos::Object(std::move(gesture)));
            }
            cos::dict_set(dict, "InkList", cos::Object(std::move(gestures)));
        } else if (name == "defaultappearance") {
            cos::dict_set(dict, "DA", cos::Object::string(first_text(child)));
        } else if (name == "contents") {
            cos::dict_set(
                dict, "Contents",
                cos::Object(cos::text_string_object(line_breaks_as_cr(first_text(child)))));
        } else if (name == "vertices") {
            std::vector<double> numbers = finite_numbers(first_text(child));
            // Rounds down to whole points: five numbers keep the first four, and a single number
            // leaves none, so no /Vertices is stored.
            numbers.resize(numbers.size() / 2 * 2);
            if (numbers.size() >= 2) cos::dict_set(dict, "Vertices", real_array(numbers));
        }
    }
}

}  // namespace

// Expects six digits after white space and leading # signs are removed, and gives each component
// as 0 to 1. "#FF8000" gives 1, 128 / 255 (about 0.502) and 0; three- or eight-digit forms give
// nullopt.
std::optional<std::array<double, 3>> parse_xfdf_colour(std::string_view text) {
    std::string_view digits = base::trim_white_space(text);
    while (digits.starts_with('#')) digits.remove_prefix(1);
    if (digits.size() != 6) return std::nullopt;
    std::array<double, 3> colour{};
    for (std::size_t i = 0; i < 3; ++i) {
        const char high = digits[2 * i];
        const int low = hex_digit(digits[2 * i + 1]);
        if (low < 0) return std::nullopt;
        int value = 0;
        // A plus sign in the high place counts as zero, so "+A" reads as 10. In the low place it
        // is no hex digit and the colour is refused.
        if (high == '+') {
            value = low;
        } else if (const int h = hex_digit(high); h >= 0) {
            value = h * 16 + low;
        } else {
            return std::nullopt;
        }
        colour[i] = value / 255.0;
    }
    return colour;
}

// Gives one array per gesture element, in document order. A gesture without readable numbers still
// gives an empty array, so the count matches the elements.
std::vector<cos::Array> read_ink_gestures(const pugi::xml_node& inklist) {
    std::vector<cos::Array> gestures;
    for (const pugi::xml_node& child : inklist.children()) {
        if (child.type() != pugi::node_element || local_name(child) != "gesture") continue;
        // Commas, semicolons and spaces all cut, so the point separator
        // needs no pass of its own.
        cos::Array points;
        for (const double n : finite_numbers(first_text(child))) {
            points.push_back(cos::Object::real(n));
        }
        gestures.push_back(std::move(points));
    }
    return gestures;
}

// Returns nullopt only for a missing or unusable rect. `page` is stored as /P, so it must already
// refer to the page the comment goes on.
std::optional<cos::Dictionary> xfdf_annotation_dictionary(const pugi::xml_node& element,
                                                          std::string_view subtype,
                                                          cos::Reference page) {
    const auto rect_text = plain_attribute(element, "rect");
    if (!rect_text) return std::nullopt;
    // Uses the unfiltered list on purpose of the check below: with finite_numbers, five numbers of
    // which one is infinite would shrink to four and pass as a rectangle.
    const std::vector<double> rect = parse_number_list(*rect_text);
    if (rect.size() != 4 || !std::ranges::all_of(rect, [](double n) { return std::isfinite(n); })) {
        return std::nullopt;
    }
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::Object::name("Annot"));
    cos::dict_set(dict, "Subtype", cos::Object::name(subtype));
    cos::dict_set(dict, "P", cos::Object(page));
    cos::dict_set(dict, "Rect", rect_array(rect[0], rect[1], rect[2], rect[3]));

    // These attributes are copied as text strings without a check of their content, the two dates
    // included.
    constexpr std::pair<std::string_view, std::string_view> kTexts[] = {
        {"name", "NM"},
        {"title", "T"},
        {"subject", "Subj"},
        {"date", "M"},
        {"creationdate", "CreationDate"},
        {"state", "State"},
        {"statemodel", "StateModel"},
    };
    for (const auto& [attribute, key] : kTexts) {
        if (const auto value = plain_attribute(element, attribute)) {
            cos::dict_set(dict, key, cos::Object(cos::text_string_object(*value)));
        }
    }
    // Group is recognised in any case; any other text counts as a plain reply, R. Without the
    // attribute no /RT is stored.
    if (const auto reply = plain_attribute(element, "replyType")) {
        cos::dict_set(dict, "RT",
                      cos::Object::name(equals_ascii_folded(*reply, "group") ? "Group" : "R"));
    }
    if (const auto icon = plain_attribute(element, "icon")) {
        cos::dict_set(dict, "Name", cos::Object::name(*icon));
    }
    // A comment without flags is treated as "print", so /F becomes 4.
    cos::dict_set(
        dict, "F",
        cos::Object::integer(flag_bits(plain_attribute(element, "flags").value_or("print"))));
    set_colour(dict, "C", plain_attribute(element, "color"));
    set_colour(dict, "IC", plain_attribute(element, "interior-color"));
    // An opacity of 1.5 is stored as 1. NaN has to be gone before this point, since clamp would
    // hand it back unchanged.
    if (const auto opacity = finite_number(plain_attribute(element, "opacity"))) {
        cos::dict_set(dict, "CA", cos::Object::real(std::clamp(*opacity, 0.0, 1.0)));
    }
    // A negative width becomes 0, and the border style is set to solid.
    if (const auto width = finite_number(plain_attribute(element, "width"))) {
        cos::Dictionary border;
        cos::dict_set(border, "W", cos::Object::real(std::max(*width, 0.0)));
        cos::dict_set(border, "S", cos::Object::name("S"));
        cos::dict_set(dict, "BS", cos::Object(std::move(border)));
    }
    if (const auto coords = plain_attribute(element, "coords")) {
        cos::dict_set(dict, "QuadPoints", real_array(finite_numbers(*coords)));
    }
    const auto start = plain_attribute(element, "start");
    const auto end = plain_attribute(element, "end");
    // A line needs both ends, each with exactly two finite numbers; otherwise no /L is stored.
    if (start && end) {
        const auto from = finite_numbers(*start);
        const auto to = finite_numbers(*end);
        if (from.size() == 2 && to.size() == 2) {
            cos::dict_set(dict, "L", real_array({from[0], from[1], to[0], to[1]}));
        }
    }
    const auto head = plain_attribute(element, "head");
    const auto tail = plain_attribute(element, "tail");
    // One ending is enough to write the pair; the other becomes None, so head="OpenArrow" alone
    // gives [/OpenArrow /None].
    if (head || tail) {
        cos::dict_set(dict, "LE",
                      cos::Object(cos::Array{cos::Object::name(head.value_or("None")),
                                             cos::Object::name(tail.value_or("None"))}));
    }
    // Must come after /LE is set above, because a callout replaces or removes that entry.
    read_callout(element, dict);
    read_children(element, dict);
    return dict;
}

}  // namespace ts::xfdf
