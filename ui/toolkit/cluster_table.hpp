#pragma once
// The clusters of shaped interface text, each drawn as one glyph of the
// font atlas under a private-use code point. At most kMaxClusters are kept:
// when more come, the least recently used quarter is dropped, and a dropped
// code point is only given out again once the atlas has been rebuilt
// without it, so no text ever draws another cluster's glyph.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/toolkit/cluster_face.hpp"

namespace ts::ui {

// The private-use code points the clusters are drawn under (ImGui 1.86
// keeps 16-bit glyph codes: the Basic Multilingual Plane's area).
inline constexpr char32_t kFirstClusterCode = 0xE000;
inline constexpr char32_t kLastClusterCode = 0xF8FF;
// Several screens of distinct syllables; each cluster is a glyph in every
// bake, so this bounds the atlas too.
inline constexpr std::size_t kMaxClusters = 1024;

inline bool is_cluster_code(char32_t c) { return c >= kFirstClusterCode && c <= kLastClusterCode; }

struct Cluster {
    std::string text;  // the characters, in logical order
    std::string face;  // the font that cut the text into clusters
    char32_t code = 0;
    std::uint64_t last_used = 0;  // frame number
    // Drawn bitmaps by face name and pixel height, kept between rebuilds.
    std::map<std::pair<std::string, unsigned>, ClusterBitmap> drawn;
};

class ClusterTable {
  public:
    // The code point of the cluster, which is new when never seen (or
    // dropped since); none when every code point is taken.
    std::optional<char32_t> code_for(std::string_view text, std::string_view face,
                                     std::uint64_t frame);
    // The characters of a cluster code point; empty for any other.
    std::string_view text_of(char32_t code) const;
    // Marks the clusters of prepared text as used in this frame.
    void touch(std::string_view prepared, std::uint64_t frame);

    // Clusters added since the last rebuild of the atlas.
    bool has_new() const { return has_new_; }
    // The atlas now holds exactly the current clusters.
    void rebuilt();
    // Counts up whenever clusters are dropped, so text prepared with them
    // is prepared again.
    std::uint64_t generation() const { return generation_; }
    // Drops every cluster (the fonts changed).
    void clear();

    std::map<std::string, Cluster, std::less<>>& clusters() { return clusters_; }
    std::size_t size() const { return clusters_.size(); }

  private:
    void drop_least_used();

    std::map<std::string, Cluster, std::less<>> clusters_;
    std::vector<Cluster*> by_code_ =
        std::vector<Cluster*>(kLastClusterCode - kFirstClusterCode + 1);
    char32_t next_code_ = kFirstClusterCode;
    std::vector<char32_t> free_;         // usable again
    std::vector<char32_t> quarantined_;  // free from the next rebuild on
    bool has_new_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace ts::ui
