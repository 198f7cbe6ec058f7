/*
 * Gives each distinct cluster text one private-use code point and finds the text again from the
 * code. The map owns the clusters, and by_code_ points into it for lookups by code. When a cluster
 * is dropped its code goes to quarantined_, and rebuilt() moves it on to free_. code_for() takes
 * from there once the fresh codes have run out.
 */
#include "ui/toolkit/cluster_table.hpp"

#include <algorithm>

#include "base/utf8.hpp"

namespace ts::ui {

std::optional<char32_t> ClusterTable::code_for(std::string_view text, std::string_view face,
                                               std::uint64_t frame) {
    // Looked up by text alone: a known cluster keeps its first face and only has its frame
    // renewed.
    if (const auto found = clusters_.find(text); found != clusters_.end()) {
        found->second.last_used = frame;
        return found->second.code;
    }
    if (clusters_.size() >= kMaxClusters) drop_least_used();
    char32_t code = 0;
    if (next_code_ <= kLastClusterCode) {
        code = next_code_++;
    } else if (!free_.empty()) {
        code = free_.back();
        free_.pop_back();
    } else {
        return std::nullopt;
    }
    Cluster& cluster = clusters_[std::string(text)];
    cluster.text = std::string(text);
    cluster.face = std::string(face);
    cluster.code = code;
    cluster.last_used = frame;
    // Map nodes stay put when others are added or erased, so this pointer holds until its own
    // cluster goes.
    by_code_[code - kFirstClusterCode] = &cluster;
    has_new_ = true;
    return code;
}

std::string_view ClusterTable::text_of(char32_t code) const {
    if (!is_cluster_code(code)) return {};
    const Cluster* cluster = by_code_[code - kFirstClusterCode];
    return cluster != nullptr ? std::string_view(cluster->text) : std::string_view();
}

void ClusterTable::touch(std::string_view prepared, std::uint64_t frame) {
    for (std::size_t pos = 0; pos < prepared.size();) {
        // Every cluster code point is three bytes led by 0xEE or 0xEF.
        if (static_cast<unsigned char>(prepared[pos]) < 0xEE) {
            ++pos;
            continue;
        }
        const char32_t c = base::next_code_point(prepared, pos);
        if (!is_cluster_code(c)) continue;
        if (Cluster* cluster = by_code_[c - kFirstClusterCode]) cluster->last_used = frame;
    }
}

void ClusterTable::drop_least_used() {
    std::vector<std::uint64_t> uses;
    uses.reserve(clusters_.size());
    for (const auto& [text, cluster] : clusters_) uses.push_back(cluster.last_used);
    const auto quarter = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 4);
    std::nth_element(uses.begin(), quarter, uses.end());
    // With 1024 clusters this is the 257th smallest frame number; clusters at or below it go in
    // key order until 257 are dropped.
    const std::uint64_t limit = *quarter;
    std::size_t dropped = 0;
    for (auto it = clusters_.begin(); it != clusters_.end() && dropped <= uses.size() / 4;) {
        if (it->second.last_used > limit) {
            ++it;
            continue;
        }
        by_code_[it->second.code - kFirstClusterCode] = nullptr;
        quarantined_.push_back(it->second.code);
        it = clusters_.erase(it);
        ++dropped;
    }
    ++generation_;
}

void ClusterTable::rebuilt() {
    free_.insert(free_.end(), quarantined_.begin(), quarantined_.end());
    quarantined_.clear();
    has_new_ = false;
}

void ClusterTable::clear() {
    // The codes wait in quarantine here too, as the atlas in use may still hold their old glyphs.
    for (const auto& [text, cluster] : clusters_) quarantined_.push_back(cluster.code);
    clusters_.clear();
    std::fill(by_code_.begin(), by_code_.end(), nullptr);
    has_new_ = true;
    ++generation_;
}

}  // namespace ts::ui
