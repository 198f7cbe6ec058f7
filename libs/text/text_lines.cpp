#include "text/text_lines.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>

#include "text/flat_map.hpp"
#include "text/float_lanes.hpp"
#include "text/float_order.hpp"
#include "text/fragment_merge.hpp"
#include "text/text_blocks.hpp"

namespace ts::text {

namespace {

// Duplicate glyphs are looked for among this many glyphs before each one.
constexpr std::size_t kDuplicateLookBack = 4;
// Candidate comparisons allowed per fragment when looking for a repeat.
constexpr int kFragmentCompareBudget = 32;

float line_box_height(const FrameBox& b) { return box_height(b.y0, b.y1); }
float middle_of(const FrameBox& b) { return (b.y0 + b.y1) / 2; }

// Equal texts; most glyphs are one byte, compared without a call to memcmp.
bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return a.size() == 1 ? a[0] == b[0] : a == b;
}

// The glyphs a group keeps once repeats are dropped: their positions, or
// none when every item is kept, as on nearly every page (then no list of
// all positions is written only to be read back); and whether every box
// edge of the items is finite.
struct KeptGlyphs {
    std::vector<std::size_t> positions;
    bool all_finite = true;
};

// Text drawn twice at the same spot (fill then stroke, or a fake bold) is
// read once. The pass over the boxes also tells whether all their edges
// are finite, which fragment finding asks next.
KeptGlyphs drop_repeated_glyphs(std::span<const AssemblyItem> items) {
    static_assert(kDuplicateLookBack == 4, "one lane per glyph looked back at");
    std::vector<std::size_t> kept;
    bool any_dropped = false;
    std::uint32_t recent = 0;  // bit b - 1: whether the item b places back was dropped
    // A finite edge times 0 is a zero, any other NaN: one lane per edge, the
    // four summed at once, stays zero while every edge is finite.
    static_assert(sizeof(FrameBox) == sizeof(Lanes));
    Lanes zero{};
    // The x0 and y0 of the four items before this one, nearest in lane 0;
    // undefined where there is none, which no comparison meets.
    const float none = std::numeric_limits<float>::quiet_NaN();
    Lanes back_x0{none, none, none, none}, back_y0{none, none, none, none};
    const LaneMask magnitude = LaneMask{} + 0x7fffffff;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FrameBox& b = items[i].box;
        Lanes edges;
        std::memcpy(&edges, &b, sizeof edges);
        zero += edges * 0.0f;
        const float h = line_box_height(b), w = b.x1 - b.x0;
        const float across = 0.2f * h;
        // Past the test w is defined, as h always is: a plain minimum serves.
        const float along = w > 0.05f * h ? Plain::lo(0.5f * w, 0.2f * h) : 0.2f * h;
        // Places first: they are at hand, where the texts lie in the glyph
        // records, and they rule out nearly every neighbour. The places in
        // reach are compared in one go, lane back - 1 into bit back - 1.
        const Lanes dx =
            reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(back_x0 - b.x0) & magnitude);
        const Lanes dy =
            reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(back_y0 - b.y0) & magnitude);
        const LaneMask at_place = (dx < along) & (dy < across);
        std::uint32_t near = lane_bits(at_place);
        back_x0 = __builtin_shufflevector(back_x0, Lanes{b.x0}, 4, 0, 1, 2);
        back_y0 = __builtin_shufflevector(back_y0, Lanes{b.y0}, 4, 0, 1, 2);
        // Texts then, nearest first, of the glyphs at the place that were
        // kept (a dropped glyph stands for none).
        bool dropped = false;
        for (near &= ~recent; near != 0 && !dropped; near &= near - 1) {
            const std::size_t back = static_cast<std::size_t>(std::countr_zero(near)) + 1;
            dropped = same_text(items[i - back].text, items[i].text);
        }
        recent = ((recent << 1) | (dropped ? 1u : 0u)) & ((1u << kDuplicateLookBack) - 1);
        if (dropped && !any_dropped) {
            any_dropped = true;
            kept.resize(i);
            std::iota(kept.begin(), kept.end(), std::size_t{0});
        } else if (!dropped && any_dropped) {
            kept.push_back(i);
        }
    }
    return {std::move(kept), zero[0] == 0 && zero[1] == 0 && zero[2] == 0 && zero[3] == 0};
}

// Same text at nearly the same place, measured against `later`'s height.
inline bool same_glyph_place(const LineGlyph& earlier, const LineGlyph& later) {
    const float tolerance = 0.2f * line_box_height(later.box);
    return std::fabs(later.box.x0 - earlier.box.x0) < tolerance &&
           std::fabs(later.box.y0 - earlier.box.y0) < tolerance &&
           same_text(earlier.text, later.text);
}

// The fragments of a group in drawing order, and where those of more than
// one glyph ("lines") stand among them, ascending: only lines are looked at
// for repeats, and on a page of scattered glyphs few fragments are lines.
// Counted in 32 bits, as fragments are in the merge: each is a glyph's at
// least.
struct FoundFragments {
    std::vector<Fragment> fragments;
    std::vector<std::uint32_t> lines;
};

// Flattened: the push of each fragment, left as a call, cost about 30
// instructions a fragment, on pages of lone glyphs one a glyph.
template <typename Order>
[[gnu::flatten]] FoundFragments find_fragments_with(std::span<const LineGlyph> glyphs) {
    FoundFragments found;
    if (glyphs.empty()) return found;
    std::vector<Fragment>& fragments = found.fragments;
    std::vector<std::uint32_t>& lines = found.lines;
    fragments.reserve(glyphs.size());
    // Each fragment ends a step that the next starts, so the list of lines
    // is pushed to only where a line ends.
    const auto push = [&](std::size_t first, std::size_t last, const FrameBox& box, float height) {
        if (last - first > 1) lines.push_back(static_cast<std::uint32_t>(fragments.size()));
        fragments.push_back({{first, last}, box, height});
    };
    // box_height, in Order.
    const auto edge_height = [](const FrameBox& b) { return Order::hi(b.y1 - b.y0, 0.1f); };
    // The fragment being grown is kept in locals, and goes into the list when
    // the next one starts: growing it in place in the list kept its box in
    // memory from one glyph to the next.
    std::size_t first = 0;  // its glyphs are [first, g)
    FrameBox box = glyphs[0].box;
    float height = edge_height(box);
    float extent = 0;  // from its first glyph's x0
    // Whether glyph g, of height hg, starts the fragment's glyphs over again.
    const auto repeats_at = [&](std::size_t g, float hg) {
        const std::size_t f = first;
        // same_glyph_place(glyphs[f], glyphs[g]), with g's height at hand.
        const FrameBox &fb = glyphs[f].box, &gb = glyphs[g].box;
        if (!(std::fabs(gb.x0 - fb.x0) < 0.2f * hg && std::fabs(gb.y0 - fb.y0) < 0.2f * hg &&
              same_text(glyphs[f].text, glyphs[g].text)))
            return false;
        if (!std::isfinite(extent) || !(extent > edge_height(fb))) return false;
        if (g + 2 >= glyphs.size() || f + 2 >= glyphs.size()) return false;
        return same_glyph_place(glyphs[f + 1], glyphs[g + 1]) &&
               same_glyph_place(glyphs[f + 2], glyphs[g + 2]);
    };
    // Heights are never undefined (see box_height), nor is the extent, which
    // starts at 0: plain comparisons give what the NaN-ignoring ones do. The
    // previous glyph's height and middle are carried from its own step.
    float hp = height, middle_p = middle_of(box);
    for (std::size_t g = 1; g < glyphs.size(); ++g) {
        const FrameBox& gb = glyphs[g].box;
        const FrameBox& pb = glyphs[g - 1].box;
        const float hg = edge_height(gb), middle_g = middle_of(gb);
        const float hmin = std::min(hp, hg), hmax = std::max(hp, hg);
        const float gap = gb.x0 - pb.x1;
        const float offset_limit = 0.5f * (hmin > std::fabs(gap) ? hmax : hmin);
        // The cheap tests are combined without a branch each: on a page of
        // scattered glyphs they fail at random, and only the repeat test
        // is worth a jump.
        const bool near = (gap < 3 * hmin) & (std::fabs(middle_g - middle_p) < offset_limit) &
                          (gb.x0 > pb.x0 - 2 * hmin);
        const bool joins = near && !repeats_at(g, hg);
        hp = hg;
        middle_p = middle_g;
        if (joins) {
            box = {Order::lo(box.x0, gb.x0), Order::lo(box.y0, gb.y0), Order::hi(box.x1, gb.x1),
                   Order::hi(box.y1, gb.y1)};
            height = std::max(height, hg);
            const float fx0 = glyphs[first].box.x0;
            extent = std::max(extent, Order::hi(std::fabs(gb.x0 - fx0), std::fabs(gb.x1 - fx0)));
            continue;
        }
        push(first, g, box, height);
        first = g;
        box = gb;
        height = hg;
        extent = 0;
    }
    push(first, glyphs.size(), box, height);
    return found;
}

// `all_finite` when every box edge is finite: then no edge, height, middle,
// gap or extent worked out from them is undefined.
FoundFragments find_fragments(std::span<const LineGlyph> glyphs, bool all_finite) {
    return all_finite ? find_fragments_with<Plain>(glyphs)
                      : find_fragments_with<NanIgnoring>(glyphs);
}

std::int32_t saturate_i32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t add_saturating(std::int32_t a, int b) {
    return saturate_i32(static_cast<double>(a) + b);
}

struct FragmentKey {
    std::uint64_t hash;
    std::int32_t qx;
    std::int32_t qy;
    bool operator==(const FragmentKey&) const = default;
};

struct FragmentKeyHash {
    // Mixed down to the low bits, which pick a slot.
    std::size_t operator()(const FragmentKey& k) const {
        std::uint64_t h = k.hash ^
                          (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.qx)) << 32) ^
                          static_cast<std::uint32_t>(k.qy) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 31;
        h *= 0x94D049BB133111EBull;
        h ^= h >> 29;
        return static_cast<std::size_t>(h);
    }
};

std::uint64_t mix_word(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 32);
}

// A text of up to 7 bytes as one word: its length in the low byte, then its
// bytes. A longer one is its length (8 or more in the low byte) followed by
// eight bytes at a time. Fed byte by byte, or as length and bytes apart, the
// hashing cost more than the rest of the repeat search.
std::uint64_t mix_text(std::uint64_t hash, std::string_view text) {
    if (text.size() < 8) {
        // Byte by byte rather than through memcpy: a copy of a variable
        // length into the word, read back at once, stalls on every glyph.
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
        return mix_word(hash, (word << 8) | text.size());
    }
    hash = mix_word(hash, text.size());
    for (std::size_t at = 0; at < text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, std::min<std::size_t>(8, text.size() - at));
        hash = mix_word(hash, word);
    }
    return hash;
}

struct FragmentCell {
    std::int32_t qx;
    std::int32_t qy;
    bool operator==(const FragmentCell&) const = default;
};

struct FragmentCellHash {
    std::size_t operator()(const FragmentCell& c) const {
        return FragmentKeyHash{}({0, c.qx, c.qy});
    }
};

// The fragment's place: the cell of its first glyph's corner.
FragmentCell line_cell_of(const Fragment& frag, std::span<const LineGlyph> glyphs) {
    const FrameBox& f = glyphs[frag.own.first].box;
    const float cell = 0.2f * frag.height;
    return {saturate_i32(std::floor(f.x0 / cell)), saturate_i32(std::floor(f.y0 / cell))};
}

// The fragment's texts and place.
FragmentKey key_of(const Fragment& frag, std::span<const LineGlyph> glyphs) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t g = frag.own.first; g < frag.own.last; ++g)
        hash = mix_text(hash, glyphs[g].text);
    const FragmentCell place = line_cell_of(frag, glyphs);
    return {hash, place.qx, place.qy};
}

bool repeats_fragment(const Fragment& earlier, const Fragment& frag,
                      std::span<const LineGlyph> glyphs) {
    const std::size_t n = frag.own.last - frag.own.first;
    if (earlier.own.last - earlier.own.first != n) return false;
    for (std::size_t k = 0; k < n; ++k)
        if (!same_glyph_place(glyphs[earlier.own.first + k], glyphs[frag.own.first + k]))
            return false;
    return true;
}

// Kept lines are counted in 32 bits, as the lines found are: the lists and
// maps below then take half the bytes.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// The last kept line of a key.
struct LatestKept {
    std::uint32_t index = kNone;
};

// The kept lines of one cell. Their texts are hashed only once a later
// fragment lands in or next to the cell: most pages repeat no line, and
// hashing every glyph's text cost more than the rest of the search. Until
// then they wait, in the order they were kept.
struct CellFragments {
    std::uint32_t first_waiting = kNone;
    std::uint32_t last_waiting = kNone;
    bool keyed = false;
};

// A kept line: where it stands among the kept fragments, and its links.
struct KeptLine {
    std::uint32_t at;
    std::uint32_t previous_same_key = kNone;
    std::uint32_t next_waiting = kNone;
};

// A line drawn twice in full (a shadow, a fake bold) is read once. A
// fragment of one glyph is never dropped nor entered for a later one to
// repeat: only the lines `found.lines` are looked up and entered, numbered
// as they are kept, and the fragments between them are moved on as a whole
// once a line before them was dropped. On a page of scattered glyphs, few
// fragments are lines, and the fragments before the first one dropped all
// stay where they are.
void drop_repeated_fragments(FoundFragments& found, std::span<const LineGlyph> glyphs) {
    std::vector<Fragment>& fragments = found.fragments;
    if (found.lines.empty()) return;
    // The list is not resized before the end: its storage and length are
    // read once, where the maps' stores made the loop read them again for
    // every fragment.
    Fragment* const list = fragments.data();
    const std::size_t count = fragments.size();
    FlatMap<FragmentKey, LatestKept, FragmentKeyHash> latest;
    FlatMap<FragmentCell, CellFragments, FragmentCellHash> cells;
    std::vector<KeptLine> lines;
    lines.reserve(found.lines.size());
    // Kept line c becomes the latest of its key.
    const auto enter = [&](std::uint32_t c, const FragmentKey& key) {
        LatestKept& latest_kept = latest[key];
        lines[c].previous_same_key = latest_kept.index;
        latest_kept.index = c;
    };
    const auto key_waiting = [&](CellFragments& cell) {
        for (std::uint32_t c = cell.first_waiting; c != kNone; c = lines[c].next_waiting)
            enter(c, key_of(list[lines[c].at], glyphs));
        cell = {kNone, kNone, true};
    };
    // The kept fragments are moved to the front, [0, kept); those before
    // `at` are placed.
    std::size_t kept = 0;
    std::size_t at = 0;
    // The fragments of one glyph before `end` follow the kept ones.
    const auto keep_lone_up_to = [&](std::size_t end) {
        if (kept != at) std::move(list + at, list + end, list + kept);
        kept += end - at;
        at = end;
    };
    for (const std::uint32_t line_at : found.lines) {
        keep_lone_up_to(line_at);
        Fragment& frag = list[at++];
        const FragmentCell place = line_cell_of(frag, glyphs);
        bool near = false;
        for (int a = -1; a <= 1; ++a) {
            for (int b = -1; b <= 1; ++b) {
                CellFragments* cell =
                    cells.find({add_saturating(place.qx, a), add_saturating(place.qy, b)});
                if (!cell) continue;
                if (!cell->keyed) key_waiting(*cell);
                near = true;
            }
        }
        FragmentKey key{0, place.qx, place.qy};
        if (near) {
            key = key_of(frag, glyphs);
            bool duplicate = false;
            int budget = kFragmentCompareBudget;
            for (int a = -1; a <= 1 && !duplicate && budget > 0; ++a) {
                for (int b = -1; b <= 1 && !duplicate && budget > 0; ++b) {
                    const LatestKept* found = latest.find(
                        {key.hash, add_saturating(key.qx, a), add_saturating(key.qy, b)});
                    for (std::uint32_t c = found ? found->index : kNone; c != kNone && budget > 0;
                         c = lines[c].previous_same_key) {
                        --budget;
                        if (repeats_fragment(list[lines[c].at], frag, glyphs)) {
                            duplicate = true;
                            break;
                        }
                    }
                }
            }
            if (duplicate) continue;
        }
        if (kept != at - 1) list[kept] = std::move(frag);
        CellFragments& cell = cells[place];
        const auto line = static_cast<std::uint32_t>(lines.size());
        lines.push_back({static_cast<std::uint32_t>(kept)});
        if (cell.keyed) {
            enter(line, key);  // a keyed cell was among those looked at: near
        } else if (cell.first_waiting == kNone) {
            cell.first_waiting = cell.last_waiting = line;
        } else {
            lines[cell.last_waiting].next_waiting = line;
            cell.last_waiting = line;
        }
        ++kept;
    }
    keep_lone_up_to(count);
    fragments.resize(kept);
}

}  // namespace

bool assemble_text_lines(std::span<const AssemblyItem> items, LineSink& sink) {
    const KeptGlyphs kept_glyph_set = drop_repeated_glyphs(items);
    const std::vector<std::size_t>& kept = kept_glyph_set.positions;
    const bool all_kept = kept.empty();
    // The items themselves when none was dropped, as is usual.
    std::vector<LineGlyph> kept_glyphs;
    if (!all_kept) {
        kept_glyphs.reserve(kept.size());
        for (std::size_t pos : kept) kept_glyphs.push_back(items[pos]);
    }
    const std::span<const LineGlyph> glyphs =
        all_kept ? items : std::span<const LineGlyph>(kept_glyphs);

    // Glyphs dropped take no part: the kept ones are finite wherever all were.
    FoundFragments found = find_fragments(glyphs, kept_glyph_set.all_finite);
    drop_repeated_fragments(found, glyphs);
    std::vector<Fragment>& fragments = found.fragments;
    const std::optional<MergedRanges> merged_ranges = merge_fragments(fragments);
    if (!merged_ranges) return false;
    const MergedRanges& merged = *merged_ranges;
    const std::optional<BlockLayout> built = build_blocks(fragments, kept_glyph_set.all_finite);
    if (!built) return false;
    const BlockLayout& layout = *built;

    std::vector<GlyphRange> ranges;
    LineOrderBuffers line_buffers;
    std::vector<OrderedGlyph> mapped;  // a line's glyphs by item position, when some was dropped
    std::vector<std::size_t> lone;     // lines of one glyph not yet handed on, by item position
    const std::optional<std::vector<std::size_t>> block_order = order_blocks(layout.blocks);
    if (!block_order) return false;
    for (std::size_t b : *block_order) {
        for (std::size_t fi : layout.fragments_of(layout.blocks[b])) {
            const Fragment& frag = fragments[fi];
            const std::span<const GlyphRange> extra = merged.of(fi);
            // Kept-list indices are the item positions themselves when none
            // was dropped.
            if (extra.empty() && frag.own.last - frag.own.first == 1) {
                // A line of one glyph, common on scattered pages, needs no ordering.
                lone.push_back(all_kept ? frag.own.first : kept[frag.own.first]);
                continue;
            }
            if (!lone.empty()) {
                sink.take_lone_glyphs(lone);
                lone.clear();
            }
            ranges.assign(1, frag.own);
            ranges.insert(ranges.end(), extra.begin(), extra.end());
            std::span<const OrderedGlyph> line =
                order_line_glyphs(glyphs, ranges, frag.height, line_buffers);
            if (!all_kept) {
                mapped.resize(line.size());
                for (std::size_t k = 0; k < line.size(); ++k)
                    mapped[k] = {kept[line[k].index], line[k].space_before};
                line = mapped;
            }
            sink.take_line(line);
        }
    }
    if (!lone.empty()) sink.take_lone_glyphs(lone);
    return true;
}

namespace {

// Writes the lines into a LineAssembly's sequences. The fragments share out
// the glyphs, so at most one entry per item is written: the sequences are
// sized for all of them and cut to what was written. The bound is still
// checked, so that no fault upstream can write past them.
class AssemblySink final : public LineSink {
  public:
    AssemblySink(std::size_t items, std::span<const std::size_t> names)
        : capacity_(items), names_(names.size() == items ? names.data() : nullptr) {
        out_.order.resize(items);
        out_.line_ids.resize(items);
        out_.space_before.resize(items);
    }

    void take_line(std::span<const OrderedGlyph> line) override {
        const std::size_t n = std::min(line.size(), capacity_ - written_);
        std::size_t* const order = out_.order.data() + written_;
        std::uint32_t* const line_ids = out_.line_ids.data() + written_;
        std::uint8_t* const space_flags = out_.space_before.data() + written_;
        const OrderedGlyph* const glyphs = line.data();
        for (std::size_t k = 0; k < n; ++k) {
            order[k] = names_ ? names_[glyphs[k].index] : glyphs[k].index;
            line_ids[k] = line_;
            space_flags[k] = glyphs[k].space_before;
        }
        written_ += n;
        next_line();
    }

    void take_lone_glyphs(std::span<const std::size_t> glyphs) override {
        for (std::size_t g : glyphs) {
            if (written_ < capacity_) {
                out_.order[written_] = names_ ? names_[g] : g;
                out_.line_ids[written_] = line_;
                out_.space_before[written_] = 0;
                ++written_;
            }
            next_line();
        }
    }

    LineAssembly finish() {
        out_.order.resize(written_);
        out_.line_ids.resize(written_);
        out_.space_before.resize(written_);
        return std::move(out_);
    }

  private:
    void next_line() {
        if (line_ < std::numeric_limits<std::uint32_t>::max()) ++line_;
    }

    LineAssembly out_;
    std::size_t capacity_;
    const std::size_t* names_;  // what order holds for each position, if given
    std::size_t written_ = 0;
    std::uint32_t line_ = 0;
};

}  // namespace

LineAssembly assemble_text_lines(std::span<const AssemblyItem> items,
                                 std::span<const std::size_t> names) {
    AssemblySink sink(items.size(), names);
    if (assemble_text_lines(items, sink)) return sink.finish();
    LineAssembly crowded;
    crowded.crowded = true;
    return crowded;
}

}  // namespace ts::text
