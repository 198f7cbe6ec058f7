#include "text/glyph_groups.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>

#include "text/float_order.hpp"

namespace ts::text {

namespace {

constexpr double kTilt = 0.15;

double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Whether glyph `cg` continues the run of glyph `pg` drawn just before it;
// `mp` and `mine` measure each in its own direction.
bool continues_run(const TextGlyph& pg, const TextGlyph& cg, const GlyphMeasure& mp,
                   const GlyphMeasure& mine) {
    const Vec2 d = pg.direction;
    if (!(std::fabs(cross(d, cg.direction)) < dot(d, cg.direction))) return false;
    const GlyphMeasure mc = same_direction(cg.direction, d) ? mine : measure_glyph(cg, d);
    const double h = max_ignoring_nan(min_ignoring_nan(mp.height(), mine.height()), 0.1);
    if (!(std::fabs(mc.centre() - mp.centre()) < 0.5 * h)) return false;
    return mc.lower - mp.higher < 3 * h && mc.lower > mp.lower - 2 * h;
}

// Adds glyph g to the bucket of its orientation.
inline void add_to_bucket(std::array<std::vector<std::size_t>, 4>& buckets,
                          const std::vector<TextGlyph>& glyphs, std::size_t g) {
    auto& bucket = buckets[glyphs[g].orientation & 3];
    // Sized once, for at most every glyph left.
    if (bucket.empty()) bucket.reserve(glyphs.size() - g);
    bucket.push_back(g);
}

}  // namespace

bool is_tilted(const TextGlyph& glyph) {
    return min_ignoring_nan(std::fabs(glyph.direction.x), std::fabs(glyph.direction.y)) > kTilt;
}

bool is_parallel(Vec2 d, Vec2 e) { return dot(d, e) > 0 && std::fabs(cross(d, e)) <= kTilt; }

std::optional<std::uint64_t> one_upright_orientation(const std::vector<TextGlyph>& glyphs) {
    if (glyphs.empty()) return std::nullopt;
    const std::uint64_t first = glyphs.front().orientation & 3;
    for (const TextGlyph& g : glyphs)
        if (is_tilted(g) || (g.orientation & 3) != first) return std::nullopt;
    return first;
}

GlyphGroups split_glyph_groups(const std::vector<TextGlyph>& glyphs) {
    GlyphGroups groups;
    // Most pages hold no tilted glyph and one orientation: that bucket is
    // then every glyph in order, written in one go.
    if (const auto orientation = one_upright_orientation(glyphs)) {
        auto& bucket = groups.buckets[*orientation];
        bucket.resize(glyphs.size());
        std::iota(bucket.begin(), bucket.end(), std::size_t{0});
        return groups;
    }
    // A curved run holds a tilted glyph: a page without one, as most are,
    // is split by orientation alone, in one pass.
    std::size_t upright = 0;
    while (upright < glyphs.size() && !is_tilted(glyphs[upright]))
        add_to_bucket(groups.buckets, glyphs, upright++);
    if (upright == glyphs.size()) return groups;
    for (auto& bucket : groups.buckets) bucket.clear();

    // A run turns only where a glyph joins it in another direction than the
    // glyph before, or where a glyph's direction is not parallel to itself
    // (zero or undefined). Tilted text mostly changes direction only from
    // one line to the next, so its runs need not be found at all, nor every
    // glyph measured: only the two glyphs at each change of direction. A
    // glyph in the direction of the one before is parallel to itself as
    // that one is.
    bool may_turn = false;
    for (std::size_t g = 0; g < glyphs.size() && !may_turn; ++g) {
        const Vec2 d = glyphs[g].direction;
        if (g > 0 && same_direction(d, glyphs[g - 1].direction)) continue;
        may_turn = !is_parallel(d, d);
        if (may_turn || g == 0) continue;
        const std::array<GlyphMeasure, 2> pair{
            measure_glyph(glyphs[g - 1], glyphs[g - 1].direction), measure_glyph(glyphs[g], d)};
        may_turn = continues_run(glyphs[g - 1], glyphs[g], pair[0], pair[1]);
    }
    std::vector<std::uint8_t> marked;  // per glyph, when there may be curved runs
    std::vector<GlyphMeasure>& own = groups.own_measures;
    if (may_turn) {
        marked.assign(glyphs.size(), 0);
        own.reserve(glyphs.size());
        for (const TextGlyph& g : glyphs) own.push_back(measure_glyph(g, g.direction));
    }
    for (std::size_t start = 0; may_turn && start < glyphs.size();) {
        std::size_t end = start + 1;
        while (end < glyphs.size() &&
               continues_run(glyphs[end - 1], glyphs[end], own[end - 1], own[end]))
            ++end;
        bool tilted = false, turning = false;
        for (std::size_t g = start; g < end; ++g) {
            tilted = tilted || is_tilted(glyphs[g]);
            turning = turning || !is_parallel(glyphs[start].direction, glyphs[g].direction);
        }
        if (tilted && turning) {
            std::vector<std::size_t> run;
            for (std::size_t g = start; g < end; ++g) {
                run.push_back(g);
                marked[g] = 1;
            }
            groups.curved_runs.push_back(std::move(run));
        }
        start = end;
    }
    // A glyph joins the first group parallel to it. Groups are only added
    // after the others, so glyphs of the direction of the last one placed
    // join that one's group, as a tilted line's glyphs do one after another.
    std::optional<std::size_t> last_group;
    Vec2 last_direction;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        if (may_turn && marked[g]) continue;
        if (!is_tilted(glyphs[g])) {
            add_to_bucket(groups.buckets, glyphs, g);
            continue;
        }
        const Vec2 d = glyphs[g].direction;
        if (last_group && same_direction(d, last_direction)) {
            groups.direction_groups[*last_group].push_back(g);
            continue;
        }
        const auto group = std::find_if(
            groups.direction_groups.begin(), groups.direction_groups.end(),
            [&](const auto& grp) { return is_parallel(glyphs[grp.front()].direction, d); });
        const bool found = group != groups.direction_groups.end();
        const auto at = static_cast<std::size_t>(group - groups.direction_groups.begin());
        if (found)
            group->push_back(g);
        else
            groups.direction_groups.push_back({g});
        // A new group is the first parallel to d only when d is parallel to
        // itself (not zero nor undefined).
        last_group.reset();
        if (found || is_parallel(d, d)) last_group = at;
        last_direction = d;
    }
    return groups;
}

std::vector<std::size_t> orientation_bucket(const std::vector<TextGlyph>& glyphs,
                                            std::uint64_t orientation) {
    std::vector<std::size_t> bucket;
    for (std::size_t g = 0; g < glyphs.size(); ++g)
        if ((glyphs[g].orientation & 3) == orientation) bucket.push_back(g);
    return bucket;
}

}  // namespace ts::text
