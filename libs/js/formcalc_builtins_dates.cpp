// The date and time built-ins. Clock readings are UTC; the local and GMT
// variants behave exactly like the plain ones.
#include <fmt/format.h>

#include <chrono>
#include <cmath>

#include "js/formcalc_builtins.hpp"
#include "js/formcalc_dates.hpp"
#include "js/saturate.hpp"
#include "js/text_cut.hpp"

namespace ts::js {

namespace {

using Result = FcOutcome<FormCalcValue>;

// The picture used when the script gives none, and the last one tried when others do not fit.
constexpr std::string_view kIsoDate = "YYYY-MM-DD";
constexpr std::string_view kCompactDate = "YYYYMMDD";
constexpr std::string_view kDisplayDate = "MMM D, YYYY";
constexpr std::string_view kTimePicture = "HH:MM:SS";
// The day number of 1970-01-01.
constexpr std::int64_t kUnixEpochDay = 25'568;
constexpr std::int64_t kMillisPerDay = 86'400'000;

// Milliseconds since 1970-01-01 00:00 UTC; a clock before 1970 reads as 0.
std::int64_t unix_millis_now() {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return std::max<std::int64_t>(since.count(), 0);
}

// The division drops the time of day. At the epoch the result is 25568, and a day later 25569,
// which makes 1900-01-01 day 1.
Result fc_date(FormCalcEvaluator&, std::string_view, BuiltinArgs) {
    return number_value(static_cast<double>(unix_millis_now() / kMillisPerDay + kUnixEpochDay));
}

// Milliseconds since midnight UTC, from 0 to 86399999.
Result fc_time(FormCalcEvaluator&, std::string_view, BuiltinArgs) {
    return number_value(static_cast<double>(unix_millis_now() % kMillisPerDay));
}

// Tries the chosen picture, then the compact and the ISO form, and takes the first that parses. A
// text that does not fit the script's own picture can therefore still give a day number; the
// result is 0 only when all three fail.
Result date_to_number(FormCalcEvaluator& ev, BuiltinArgs args, bool picture_argument) {
    auto text = text_arg(ev, args, 0);
    if (!text) return failure(text.error());
    std::string picture(kIsoDate);
    // For isodate2num the flag is false, so a second argument is not even evaluated.
    if (picture_argument && args.size() > 1) {
        auto given = text_arg(ev, args, 1);
        if (!given) return failure(given.error());
        picture = std::move(*given);
    }
    for (const std::string_view p : {std::string_view(picture), kCompactDate, kIsoDate}) {
        const ParsedDate parsed = parse_date_picture(*text, p);
        if (parsed.valid) {
            const CivilDate& d = parsed.date;
            return number_value(static_cast<double>(day_number_from_civil(d.year, d.month, d.day)));
        }
    }
    return number_value(0);
}

Result fc_date2num(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return date_to_number(ev, args, true);
}
Result fc_isodate2num(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    return date_to_number(ev, args, false);
}

// Only styles 1, 3 and 4 have a picture of their own. Any other number, a missing argument or a
// NaN gives the default, and fractions are cut first, so 3.9 counts as 3.
Result fc_datefmt(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    double style = 0;
    if (!args.empty()) {
        auto v = value_arg(ev, args, 0);
        if (!v) return v;
        style = std::trunc(to_number(ev.host(), *v));
    }
    if (style == 1) return text_value("M/D/YY");
    if (style == 3) return text_value("MMMM D, YYYY");
    if (style == 4) return text_value("EEEE, MMMM D, YYYY");
    return text_value(std::string(kDisplayDate));
}

Result fc_timefmt(FormCalcEvaluator&, std::string_view, BuiltinArgs) {
    return text_value(std::string(kTimePicture));
}

Result fc_num2date(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto n = number_arg(ev, args, 0);
    if (!n) return failure(n.error());
    std::string picture(kDisplayDate);
    if (args.size() > 1) {
        auto given = text_arg(ev, args, 1);
        if (!given) return failure(given.error());
        picture = std::move(*given);
    }
    // Tested before the conversion to an integer, so the calendar code gets only day numbers
    // within the limit. Negative days inside it are allowed.
    if (!std::isfinite(*n) || std::fabs(*n) >= kMaxDayNumber) return null_value();
    return text_value(format_date_picture(civil_from_day_number(saturating_i64(*n)), picture));
}

// Whole unsigned decimal numbers only: digits, optionally after one "+".
std::optional<double> time_piece(std::string_view piece) {
    // " 07 " gives 7, while "", "+", "-5" and "5.5" give nothing. The sum is kept in a double, so
    // a long run of digits cannot overflow an integer.
    piece = trim_unicode(piece);
    if (piece.starts_with('+')) piece.remove_prefix(1);
    if (piece.empty()) return std::nullopt;
    double value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Pieces that are not numbers are skipped and do not hold their place: "1:xx:30" is read as 1 hour
// 30 minutes, 5400000. Missing pieces count as 0, and a text without any usable piece gives 0.
Result fc_time2num(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto text = text_arg(ev, args, 0);
    if (!text) return failure(text.error());
    double hms[3] = {0, 0, 0};
    std::size_t kept = 0;
    std::string_view rest = *text;
    while (kept < 3) {
        const std::size_t colon = rest.find(':');
        // Without a colon, find returns npos and substr takes the whole rest, so the last piece is
        // read before the loop ends.
        if (const auto n = time_piece(rest.substr(0, colon))) hms[kept++] = *n;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return number_value((hms[0] * 3600 + hms[1] * 60 + hms[2]) * 1000);
}

// The hours wrap at 24: 3661000 gives 01:01:01, and 90000000, which is 25 hours, gives 01:00:00. A
// negative or non-finite number gives null.
Result fc_num2time(FormCalcEvaluator& ev, std::string_view, BuiltinArgs args) {
    auto v = value_arg(ev, args, 0);
    if (!v) return v;
    const double x = to_number(ev.host(), *v);
    if (!std::isfinite(x) || x < 0) return null_value();
    const std::uint64_t s = saturating_u64(x / 1000);
    return text_value(fmt::format("{:02}:{:02}:{:02}", (s / 3600) % 24, (s / 60) % 60, s % 60));
}

// Keys are compared with the lower-cased name, so an entry with a capital letter would never be
// found.
constexpr BuiltinEntry kDateEntries[] = {
    {"date", fc_date},
    {"date2num", fc_date2num},
    {"datefmt", fc_datefmt},
    {"isodate2num", fc_isodate2num},
    {"isotime2num", fc_time2num},
    {"localdatefmt", fc_datefmt},
    {"localtimefmt", fc_timefmt},
    {"num2date", fc_num2date},
    {"num2gmtime", fc_num2time},
    {"num2time", fc_num2time},
    {"time", fc_time},
    {"time2num", fc_time2num},
    {"timefmt", fc_timefmt},
};

}  // namespace

std::span<const BuiltinEntry> date_builtins() { return kDateEntries; }

}  // namespace ts::js
