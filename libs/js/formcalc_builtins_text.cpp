// The text built-ins. Positions, counts and lengths that scripts give or get
// are characters (Unicode scalar values); size limits are UTF-8 bytes.
#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "js/decimal_read.hpp"
#include "js/formcalc_builtins.hpp"
#include "js/formcalc_dates.hpp"
#include "js/formcalc_lexer.hpp"
#include "js/formcalc_text.hpp"
#include "js/saturate.hpp"
#include "js/text_cut.hpp"

namespace ts::js {

namespace {

using Result = FcOutcome<FormCalcValue>;

std::unexpected<std::string> too_long() { return failure("a string is too long"); }

// The byte offset where character `chars` (from 0) begins; the text's size
// when it has no more characters.
std::size_t byte_at_char(std::string_view text, std::uint64_t chars) {
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen == chars) return i;
        ++seen;
    }
    return text.size();
}

// A count from a number: negative values and NaN count as 0, fractions are
// cut, and values beyond 64 bits saturate.
FcOutcome<std::uint64_t> count_arg(FormCalcEvaluator& ev, BuiltinArgs args, std::size_t at) {
    auto n = number_arg(ev, args, at);
    if (!n) return failure(n.error());
    return saturating_u64(*n);
}

std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

Result fc_len(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto s = text_arg(ev, args, 0);
    if (!s) return failure(s.error());
    return number_value(static_cast<double>(char_count(*s)));
}

Result fc_left(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto s = text_arg(ev, args, 0);
    if (!s) return failure(s.error());
    auto n = count_arg(ev, args, 1);
    if (!n) return failure(n.error());
    return text_value(s->substr(0, byte_at_char(*s, *n)));
}

Result fc_right(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto s = text_arg(ev, args, 0);
    if (!s) return failure(s.error());
    auto n = count_arg(ev, args, 1);
    if (!n) return failure(n.error());
    const std::uint64_t total = char_count(*s);
    return text_value(s->substr(byte_at_char(*s, *n >= total ? 0 : total - *n)));
}

// The bytes of `count` characters from the character numbered `start`
// (from 1; below 1 is 1), cut at the end of the text.
std::pair<std::size_t, std::size_t> char_range(std::string_view s, std::uint64_t start,
                                               std::uint64_t count) {
    const std::uint64_t from = std::max<std::uint64_t>(start, 1) - 1;
    return {byte_at_char(s, from), byte_at_char(s, add_saturating(from, count))};
}

Result fc_substr(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto s = text_arg(ev, args, 0);
    if (!s) return failure(s.error());
    auto start = count_arg(ev, args, 1);
    if (!start) return failure(start.error());
    auto count = count_arg(ev, args, 2);
    if (!count) return failure(count.error());
    const auto [begin, end] = char_range(*s, *start, *count);
    return text_value(s->substr(begin, end - begin));
}

Result fc_stuff(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto s = text_arg(ev, args, 0);
    if (!s) return failure(s.error());
    auto start = count_arg(ev, args, 1);
    if (!start) return failure(start.error());
    auto count = count_arg(ev, args, 2);
    if (!count) return failure(count.error());
    auto insert = text_arg(ev, args, 3);
    if (!insert) return failure(insert.error());
    const auto [head, tail] = char_range(*s, *start, *count);
    const std::size_t size = head + insert->size() + (s->size() - tail);
    if (size > kMaxBuiltText) return too_long();
    std::string out = s->substr(0, head);
    out += *insert;
    out.append(*s, tail);
    return text_value(std::move(out));
}

Result fc_at(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto s = text_arg(ev, args, 0);
    if (!s) return failure(s.error());
    auto find = text_arg(ev, args, 1);
    if (!find) return failure(find.error());
    if (find->empty()) return number_value(0);
    const std::size_t at = s->find(*find);
    if (at == std::string::npos) return number_value(0);
    return number_value(static_cast<double>(char_count(std::string_view(*s).substr(0, at)) + 1));
}

Result fc_replace(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto s = text_arg(ev, args, 0);
    if (!s) return failure(s.error());
    auto find = text_arg(ev, args, 1);
    if (!find) return failure(find.error());
    auto replacement = text_arg(ev, args, 2);
    if (!replacement) return failure(replacement.error());
    if (find->empty()) return text_value(std::move(*s));
    std::uint64_t occurrences = 0;
    for (std::size_t at = s->find(*find); at != std::string::npos;
         at = s->find(*find, at + find->size())) {
        ++occurrences;
    }
    // The estimate does not subtract the removed text.
    if (s->size() > kMaxBuiltText ||
        (occurrences > 0 && replacement->size() > (kMaxBuiltText - s->size()) / occurrences))
        return too_long();
    return text_value(replace_all(*s, *find, *replacement));
}

Result fc_concat(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto s = text_arg(ev, args, i);
        if (!s) return failure(s.error());
        out += *s;
        if (out.size() > kMaxBuiltText) return too_long();
    }
    return text_value(std::move(out));
}

Result fc_space(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto n = count_arg(ev, args, 0);
    if (!n) return failure(n.error());
    return text_value(std::string(std::min<std::uint64_t>(*n, kMaxBuiltText), ' '));
}

Result change_case(FormCalcEvaluator& ev, BuiltinArgs args, bool to_upper) {
    auto s = text_arg(ev, args, 0);
    if (!s) return failure(s.error());
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(*s);
    if (to_upper) {
        text.toUpper(icu::Locale::getRoot());
    } else {
        text.toLower(icu::Locale::getRoot());
    }
    std::string out;
    text.toUTF8String(out);
    return text_value(std::move(out));
}

Result fc_lower(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return change_case(ev, args, false);
}
Result fc_upper(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return change_case(ev, args, true);
}

Result trim_side(FormCalcEvaluator& ev, BuiltinArgs args, bool left) {
    auto s = text_arg(ev, args, 0);
    if (!s) return failure(s.error());
    const std::string_view whole = *s;
    const std::string_view kept = trim_unicode(whole);
    if (kept.empty()) return text_value({});
    const std::size_t begin = static_cast<std::size_t>(kept.data() - whole.data());
    if (left) return text_value(std::string(whole.substr(begin)));
    return text_value(std::string(whole.substr(0, begin + kept.size())));
}

Result fc_ltrim(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return trim_side(ev, args, true);
}
Result fc_rtrim(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return trim_side(ev, args, false);
}

// A width or precision from a number, clamped; NaN counts as 0.
double clamped(double value, double high) {
    return std::isnan(value) ? 0 : std::trunc(std::clamp(value, 0.0, high));
}

Result fc_str(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto x = number_arg(ev, args, 0);
    if (!x) return failure(x.error());
    double width = 10;
    double precision = 0;
    if (args.size() > 1) {
        auto w = number_arg(ev, args, 1);
        if (!w) return failure(w.error());
        width = clamped(*w, 1000);
    }
    if (args.size() > 2) {
        auto p = number_arg(ev, args, 2);
        if (!p) return failure(p.error());
        precision = clamped(*p, 20);
    }
    const std::string text = format_fixed(*x, static_cast<int>(precision));
    const auto w = static_cast<std::size_t>(width);
    if (text.size() > w) return text_value(std::string(w, '*'));
    return text_value(std::string(w - text.size(), ' ') + text);
}

bool is_date_picture(std::string_view picture) {
    const std::string upper = ascii_upper(picture);
    return upper.find("YY") != std::string::npos || upper.find("DD") != std::string::npos;
}

std::string format_date_value(std::string_view picture, const std::string& text) {
    if (is_numeric_text(text) && reads_as_number(text)) {
        const double n = numeric_text_value(text).value_or(0);
        if (std::fabs(n) < kMaxDayNumber) {
            return format_date_picture(civil_from_day_number(saturating_i64(n)), picture);
        }
    }
    const ParsedDate parsed = parse_date_picture(text, "YYYY-MM-DD");
    return parsed.valid ? format_date_picture(parsed.date, picture) : text;
}

// Digits before the point grouped in threes with ",".
std::string group_thousands(std::string_view text) {
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole = text.substr(0, point);
    if (whole.find_first_not_of("0123456789") != std::string_view::npos) return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    out += text.substr(point);
    return out;
}

std::string format_number_picture(std::string_view picture, double x) {
    int decimals = 0;
    if (const std::size_t point = picture.find('.'); point != std::string_view::npos) {
        for (char c : picture.substr(point + 1)) decimals += (c == '9' || c == 'z' || c == 'Z');
    }
    std::string text = format_fixed(std::fabs(x), std::min(decimals, 20));
    if (picture.find(',') != std::string_view::npos) text = group_thousands(text);
    if (picture.find('$') != std::string_view::npos) text.insert(0, "$");
    if (x < 0) text.insert(0, "-");
    return text;
}

Result fc_format(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto picture = text_arg(ev, args, 0);
    if (!picture) return failure(picture.error());
    auto value = value_arg(ev, args, 1);
    if (!value) return value;
    if (is_date_picture(*picture)) {
        return text_value(format_date_value(*picture, to_text(ev.host(), *value)));
    }
    return text_value(format_number_picture(*picture, to_number(ev.host(), *value)));
}

Result fc_parse(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto picture = text_arg(ev, args, 0);
    if (!picture) return failure(picture.error());
    auto text = text_arg(ev, args, 1);
    if (!text) return failure(text.error());
    if (ascii_upper(*picture).find("YY") != std::string::npos) {
        const ParsedDate parsed = parse_date_picture(*text, *picture);
        if (!parsed.valid) return null_value();
        return text_value(format_date_picture(parsed.date, "YYYY-MM-DD"));
    }
    std::string kept;
    for (char c : *text) {
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') kept += c;
    }
    if (const auto number = numeric_text_value(kept)) return number_value(*number);
    return null_value();
}

Result fc_wordnum(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto x = number_arg(ev, args, 0);
    if (!x) return failure(x.error());
    auto format = number_arg(ev, args, 1);
    if (!format) return failure(format.error());
    return text_value(word_num(*x, *format == 2));
}

Result code(FormCalcEvaluator& ev, BuiltinArgs args, bool encoding) {
    auto s = text_arg(ev, args, 0);
    if (!s) return failure(s.error());
    std::string kind = "url";
    if (args.size() > 1) {
        auto k = text_arg(ev, args, 1);
        if (!k) return failure(k.error());
        kind = ascii_lower(*k);
    }
    const bool markup = kind == "html" || kind == "xml";
    if (encoding) return text_value(markup ? markup_encode(*s) : url_encode(*s));
    return text_value(markup ? markup_decode(*s) : url_decode(*s));
}

Result fc_encode(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return code(ev, args, true);
}
Result fc_decode(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return code(ev, args, false);
}

constexpr BuiltinEntry kTextEntries[] = {
    {"at", fc_at},         {"concat", fc_concat}, {"decode", fc_decode},   {"encode", fc_encode},
    {"format", fc_format}, {"left", fc_left},     {"len", fc_len},         {"lower", fc_lower},
    {"ltrim", fc_ltrim},   {"parse", fc_parse},   {"replace", fc_replace}, {"right", fc_right},
    {"rtrim", fc_rtrim},   {"space", fc_space},   {"str", fc_str},         {"stuff", fc_stuff},
    {"substr", fc_substr}, {"upper", fc_upper},   {"wordnum", fc_wordnum},
};

}  // namespace

std::span<const BuiltinEntry> text_builtins() { return kTextEntries; }

}  // namespace ts::js
