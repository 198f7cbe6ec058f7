/*
 * Orders contributor records and turns their counts and dates into display text. Sorting collects
 * pointers into the caller's span, prepares the name keys, compares by the chosen key and settles
 * ties by name and login. The summary line sends its numbers through the digit helpers and its
 * dates through commit_date before filling the translated pattern. No mutable state is kept
 * between calls, so a caller may re-sort whenever its view changes.
 */
#include "ui/dialogs/credits.hpp"

#include <fmt/format.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>

#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

// A row's position is its sort key, and the same numbers select the cases in compare_contributors,
// so rows and cases must move together. The name and the two dates start ascending, the counts
// descending.
constexpr std::array<SortKeyInfo, kSortKeys> kSortKeyInfo = {{
    {"Name (A–Z)", "Name", true},
    {"Merged PRs", "PRs", false},
    {"Commits", "Commits", false},
    {"Lines added", "+LOC", false},
    {"Lines deleted", "−LOC", false},
    {"Line delta", "ΔLOC", false},
    {"Binary assets added", "+Bin", false},
    {"Binary assets removed", "−Bin", false},
    {"First commit", "First", true},
    {"Last commit", "Last", true},
}};

constexpr std::string_view kMinus = "−";  // U+2212

// The compared form of a name: leading at signs dropped, lower-cased.
std::string name_key(const ContributorRecord& record, std::uint8_t name_display) {
    std::string name = shown_contributor_name(record, name_display);
    // The login form brings its own at sign, so "@kim" and a display name "Kim" both give the key
    // "kim".
    const std::size_t start = name.find_first_not_of('@');
    std::string out;
    // A name made only of at signs has no start. It becomes an empty key, because substr with npos
    // would throw.
    icu::UnicodeString::fromUTF8(start == std::string::npos ? std::string_view()
                                                            : std::string_view(name).substr(start))
        .toLower()
        .toUTF8String(out);
    return out;
}

// Empty dates after every other one.
std::strong_ordering compare_dates(std::string_view a, std::string_view b) {
    // Taken when exactly one date is empty. Two empty dates reach the comparison below and are
    // equal; ISO-8601 texts of one form sort by time when compared as bytes.
    if (a.empty() != b.empty())
        return a.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    return a <=> b;
}

// "," before every group of three digits counted from the right.
std::string group_digits(std::string_view digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // With 1234567 the digits left are 6 at i = 1 and 3 at i = 4, which gives "1,234,567". The
        // test on i keeps "123" from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// The difference of two unsigned 64-bit counts can reach 2^64 − 1 either way, which no 64-bit
// signed type holds; both are widened before subtracting.
__int128 line_delta(const ContributorRecord& record) {
    return static_cast<__int128>(record.lines_added) - static_cast<__int128>(record.lines_deleted);
}

}  // namespace

const SortKeyInfo& sort_key_info(std::uint8_t key) {
    // A key past the table reads the last row, in step with the default case of
    // compare_contributors, which also means the last commit.
    return kSortKeyInfo[std::min<std::size_t>(key, kSortKeys - 1)];
}

std::span<const ContributorRecord> built_contributors() { return {}; }

std::span<const ModelRecord> built_models() { return {}; }

std::uint64_t commit_total(std::span<const ContributorRecord> records) {
    std::uint64_t total = 0;
    for (const ContributorRecord& record : records) total += record.commits;
    return total;
}

std::string shown_contributor_name(const ContributorRecord& record, std::uint8_t name_display) {
    // A missing name falls back to the login, not to the other name: a record with just a real
    // name shows "@login" when display names are chosen.
    if (name_display == 1 && record.display_name) return std::string(*record.display_name);
    if (name_display == 2 && record.real_name) return std::string(*record.real_name);
    return fmt::format("@{}", record.login);
}

std::strong_ordering compare_contributors(const ContributorRecord& a, const ContributorRecord& b,
                                          std::uint8_t name_display, std::uint8_t sort_key) {
    // The result is ascending for every key; the caller applies the direction. Case 0 builds two
    // name keys per call, which sorted_contributors avoids by comparing its prepared keys.
    switch (sort_key) {
        case 0:
            return name_key(a, name_display) <=> name_key(b, name_display);
        case 1:
            return a.merged_prs <=> b.merged_prs;
        case 2:
            return a.commits <=> b.commits;
        case 3:
            return a.lines_added <=> b.lines_added;
        case 4:
            return a.lines_deleted <=> b.lines_deleted;
        case 5:
            return line_delta(a) <=> line_delta(b);
        case 6:
            return a.binary_added <=> b.binary_added;
        case 7:
            return a.binary_removed <=> b.binary_removed;
        case 8:
            return compare_dates(a.first_commit, b.first_commit);
        default:
            return compare_dates(a.last_commit, b.last_commit);
    }
}

std::vector<const ContributorRecord*> sorted_contributors(
    std::span<const ContributorRecord> records, const CreditsViewState& view) {
    std::vector<const ContributorRecord*> sorted;
    sorted.reserve(records.size());
    // The pointers refer to the caller's records, so the result is valid only while that storage
    // lives and stays in place.
    for (const ContributorRecord& record : records) sorted.push_back(&record);
    // The name keys are made once, not once per comparison.
    std::vector<std::string> names(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        names[i] = name_key(records[i], view.name_display);
    const auto name_of = [&](const ContributorRecord* r) -> const std::string& {
        // Sorting moves the pointers but not the records, so the distance from the start of the
        // span is still the index of the record's name key.
        return names[static_cast<std::size_t>(r - records.data())];
    };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto* a, const auto* b) {
        std::strong_ordering order =
            view.sort_key == 0 ? name_of(a) <=> name_of(b)
                               : compare_contributors(*a, *b, view.name_display, view.sort_key);
        // Descending asks for "greater" rather than negating "less": negation would put equal
        // records before each other and break the strict ordering std::stable_sort requires.
        if (order != 0) return view.ascending ? order < 0 : order > 0;
        order = name_of(a) <=> name_of(b);
        if (order != 0) return order < 0;
        return a->login < b->login;
    });
    return sorted;
}

std::string format_grouped_integer(std::uint64_t value) {
    return group_digits(std::to_string(value));
}

std::string format_signed_grouped(__int128 value) {
    // Negated through value + 1 so that the lowest value does not overflow.
    unsigned __int128 rest = value < 0 ? static_cast<unsigned __int128>(-(value + 1)) + 1
                                       : static_cast<unsigned __int128>(value);
    std::string digits;
    do {
        // The lowest digit comes off first and goes to the front. The loop runs once even for
        // zero, so zero gives "0" and not an empty text.
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
        rest /= 10;
    } while (rest != 0);
    // The sign is added after grouping, so it is not counted as a digit. Zero takes the plus:
    // "+0".
    return (value < 0 ? std::string(kMinus) : std::string("+")) + group_digits(digits);
}

std::string_view commit_date(std::string_view timestamp) {
    if (timestamp.empty()) return "-";
    constexpr std::size_t kDate = 10;
    if (timestamp.size() < kDate) return timestamp;
    // A UTF-8 continuation byte has the form 10xxxxxx. If the eleventh byte is one, cutting at ten
    // would split a character, so the whole text is returned. The result views the argument's
    // storage, apart from the literal "-".
    const bool ends_character =
        timestamp.size() == kDate || (static_cast<unsigned char>(timestamp[kDate]) & 0xC0) != 0x80;
    return ends_character ? timestamp.substr(0, kDate) : timestamp;
}

std::string contributor_summary_line(const ContributorRecord& record) {
    const std::string prs = format_grouped_integer(record.merged_prs);
    const std::string commits = format_grouped_integer(record.commits);
    const std::string added = format_grouped_integer(record.lines_added);
    const std::string deleted = format_grouped_integer(record.lines_deleted);
    const std::string delta = format_signed_grouped(line_delta(record));
    // Binary counts stay ungrouped: 5000 is shown as "5000", while 5000 lines are shown as
    // "5,000".
    const std::string bin_added = std::to_string(record.binary_added);
    const std::string bin_deleted = std::to_string(record.binary_removed);
    return fill_placeholders(
        tr("@{login}: {prs} PRs, {commits} commits, +{added} / −{deleted} lines (Δ {delta}), "
           "+{bin_added} / −{bin_deleted} binary assets, {first} – {last}"),
        {{"login", record.login},
         {"prs", prs},
         {"commits", commits},
         {"added", added},
         {"deleted", deleted},
         {"delta", delta},
         {"bin_added", bin_added},
         {"bin_deleted", bin_deleted},
         {"first", commit_date(record.first_commit)},
         {"last", commit_date(record.last_commit)}});
}

}  // namespace ts::ui
