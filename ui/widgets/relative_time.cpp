/*
 * Turns the age of a time point into a phrase by testing ever larger limits, where the first that
 * fits decides, and falls back to a date from seven days on.
 */
#include "ui/widgets/relative_time.hpp"

#include <fmt/format.h>

#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

std::string with_count(std::string_view source, long long n) {
    return fill_placeholders(tr(source), {{"n", std::to_string(n)}});
}

std::string utc_date(FileTime time) {
    // floor rounds down before 1970 too: 1969-12-31 23:00 is minus one hour and keeps its day,
    // where a truncating cast would give 1970-01-01.
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(time)};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(day.year()),
                       static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
}

}  // namespace

std::string format_relative_time(FileTime modified, FileTime now) {
    using namespace std::chrono;
    if (modified > now) return std::string(tr("just now"));
    const auto d = now - modified;
    if (d < minutes(1)) return std::string(tr("just now"));
    // duration_cast drops the remainder, so 59 min 59 s gives 59.
    if (d < hours(1)) return with_count("{n} min ago", duration_cast<minutes>(d).count());
    if (d < hours(24)) return with_count("{n} h ago", duration_cast<hours>(d).count());
    // This goes by elapsed hours, 24 up to but not including 48, not by calendar days.
    if (d < hours(48)) return std::string(tr("yesterday"));
    if (d < days(7)) return with_count("{n} days ago", duration_cast<days>(d).count());
    return utc_date(modified);
}

std::string format_relative_time(FileTime modified) {
    return format_relative_time(modified, std::chrono::system_clock::now());
}

}  // namespace ts::ui
