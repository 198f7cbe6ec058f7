#pragma once
// Converting between the order text is drawn in and the order it is typed
// in: Indic pre-base vowel signs and right-to-left runs with their mirrored
// brackets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ts::edit {

// Right-to-left blocks (Hebrew to Arabic Extended, presentation forms, the
// historic right-to-left planes), their digits excepted.
bool is_rtl_char(char32_t c);
bool has_rtl_char(std::string_view text);
bool is_combining_mark(char32_t c);

enum class ClusterClass : std::uint8_t { RightToLeft = 0, LeftToRight = 1, Digit = 2, Neutral = 3 };

// One base character with the combining marks after it, classed by its
// first character.
struct TextCluster {
    std::string text;
    ClusterClass cls = ClusterClass::Neutral;
    friend bool operator==(const TextCluster&, const TextCluster&) = default;
};

enum class RunWidth { Wide, Narrow };

std::vector<TextCluster> split_clusters(std::string_view text);
// More right-to-left letters than left-to-right ones (marks and digits not counted).
bool is_rtl_dominant(std::string_view text);
std::string reorder_clusters(std::vector<TextCluster> clusters, bool rtl_base, RunWidth width);
// Round, square and curly brackets nest and close.
bool brackets_balanced(std::string_view text);
TextCluster mirror_cluster(const TextCluster& cluster);
// Logical text as the bidirectional algorithm draws it, bidi controls dropped.
std::string display_order(std::string_view text);
// Text read in drawing order back to the order it was typed in.
std::string visual_to_logical(std::string_view text);

// Just past the consonant cluster (with nuktas, viramas and joiners) that
// starts at `start`; `start` when no consonant is there.
std::size_t indic_cluster_end(const std::u32string& chars, std::size_t end, std::size_t start);
std::string matras_to_visual_order(std::string_view text);
std::string matras_to_logical_order(std::string_view text);

}  // namespace ts::edit
