#pragma once
// The credits of the About dialog: the contributor records compiled into
// the program, their order, and the texts that show their numbers.
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ts::ui {

struct ContributorRecord {
    std::string_view login;
    std::string_view first_commit;  // ISO-8601 UTC, or empty
    std::string_view last_commit;
    std::optional<std::string_view> display_name;
    std::optional<std::string_view> real_name;
    std::uint64_t merged_prs = 0;
    std::uint64_t commits = 0;
    std::uint64_t lines_added = 0;
    std::uint64_t lines_deleted = 0;
    std::uint64_t binary_added = 0;
    std::uint64_t binary_removed = 0;
};

struct ModelRecord {
    std::string_view company;
    std::string_view model;
    std::string_view version;
    std::uint64_t commits = 0;
    std::uint64_t lines_added = 0;
    std::uint64_t lines_deleted = 0;
};

// How the Contributors tab shows the records; kept for the run.
struct CreditsViewState {
    bool ascending = true;
    std::uint8_t view = 0;          // 0 grab bag, 1 table
    std::uint8_t name_display = 0;  // 0 username, 1 display name, 2 real name
    std::uint8_t sort_key = 8;      // first commit
};

inline constexpr std::size_t kSortKeys = 10;

struct SortKeyInfo {
    std::string_view choice;  // the "Sort" combo's label
    std::string_view column;  // the table's header
    bool ascending_default;   // the direction set when the key is chosen
};
const SortKeyInfo& sort_key_info(std::uint8_t key);

// The build's data: none is compiled into this copy.
std::span<const ContributorRecord> built_contributors();
std::span<const ModelRecord> built_models();
std::uint64_t commit_total(std::span<const ContributorRecord> records);

// The name in the display form: the display or real name when chosen and
// present, else "@" and the login.
std::string shown_contributor_name(const ContributorRecord& record, std::uint8_t name_display);

// Ascending order of one sort key; key 5 is signed, dates put empty last.
std::strong_ordering compare_contributors(const ContributorRecord& a, const ContributorRecord& b,
                                          std::uint8_t name_display, std::uint8_t sort_key);

// Stable; the direction applies to the key, ties go by name and then login
// bytes, both ascending.
std::vector<const ContributorRecord*> sorted_contributors(
    std::span<const ContributorRecord> records, const CreditsViewState& view);

std::string format_grouped_integer(std::uint64_t value);
std::string format_signed_grouped(__int128 value);

// The date part of a timestamp: its first ten bytes when they end a
// character, the whole text when shorter, "-" when empty.
std::string_view commit_date(std::string_view timestamp);

std::string contributor_summary_line(const ContributorRecord& record);

}  // namespace ts::ui
