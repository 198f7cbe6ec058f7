#include "text/page_assembly.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "text/float_order.hpp"
#include "text/glyph_groups.hpp"
#include "text/text_chars.hpp"
#include "text/text_queries.hpp"

namespace ts::text {

namespace {

constexpr std::uint64_t kNoRank = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t kLastLineId = std::numeric_limits<std::uint32_t>::max();

FrameBox frame_box(double x0, double y0, double x1, double y1) {
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
            static_cast<float>(y1)};
}

FrameBox upright_box(const std::array<float, 4>& b, std::size_t orientation, PageSize size) {
    const float w = size.width, h = size.height;
    switch (orientation) {
        case 1:
            return {b[1], w - b[2], b[3], w - b[0]};
        case 2:
            return {w - b[2], h - b[3], w - b[0], h - b[1]};
        case 3:
            return {h - b[3], b[0], h - b[1], b[2]};
        default:
            return {b[0], b[1], b[2], b[3]};
    }
}

// Per orientation, which tilted and curved glyphs it holds.
struct SpecialOrientations {
    // Whether it holds any: without, its bucket of all glyphs is the bucket
    // of its upright glyphs.
    std::array<bool, 4> held{};
    // When they are exactly the glyphs of one such group, in index order:
    // that group's glyphs. Its first glyph then comes first in the
    // orientation's order too, and is never dropped from either.
    std::array<const std::vector<std::size_t>*, 4> sole{};
};

SpecialOrientations special_orientations(const std::vector<TextGlyph>& glyphs,
                                         const GlyphGroups& groups) {
    std::array<const std::vector<std::size_t>*, 4> owner{};
    std::array<bool, 4> mixed{};
    const auto own = [&](const std::vector<std::size_t>& members) {
        std::array<bool, 4> holds{};
        for (std::size_t g : members) holds[glyphs[g].orientation & 3] = true;
        const bool one_orientation = std::count(holds.begin(), holds.end(), true) == 1;
        for (std::size_t o = 0; o < holds.size(); ++o) {
            if (!holds[o]) continue;
            if (!owner[o]) owner[o] = &members;
            mixed[o] = mixed[o] || owner[o] != &members || !one_orientation;
        }
    };
    for (const auto& run : groups.curved_runs) own(run);
    for (const auto& group : groups.direction_groups) own(group);
    SpecialOrientations out;
    for (std::size_t o = 0; o < owner.size(); ++o) {
        out.held[o] = owner[o] != nullptr;
        out.sole[o] = mixed[o] ? nullptr : owner[o];
    }
    return out;
}

// The top of the glyphs' boxes, as a group's order has it.
float top_of(const std::vector<TextGlyph>& glyphs, std::span<const std::size_t> indices) {
    float top = std::numeric_limits<float>::infinity();
    for (std::size_t g : indices) top = min_f(top, glyphs[g].bbox[1]);
    return top;
}

std::uint64_t smallest_rank(const GroupOrder& group, const std::vector<std::uint64_t>& ranks) {
    std::uint64_t r = kNoRank;
    for (std::size_t g : group.lines.order) r = std::min(r, ranks[g]);
    return r;
}

// Builds the page's three sequences and its search text, taking each
// glyph's run at most once. As a LineSink it takes each line handed to it
// as one new line.
class PageTextBuilder final : public LineSink {
  public:
    // Each glyph gives at most one run: the sequences are sized once.
    explicit PageTextBuilder(const std::vector<TextGlyph>& glyphs)
        : glyphs_(glyphs), taken_(glyphs.size(), Taken::no), search_(false, glyphs.size()) {
        runs_.reserve(glyphs.size());
        line_ids_.reserve(glyphs.size());
    }

    // Appends the entries [from, to) of `group`; `same_line` gives them all
    // one new line id instead of their own line numbers.
    void append(const LineAssembly& lines, std::size_t from, std::size_t to, bool same_line) {
        const std::size_t* const order = lines.order.data();
        const std::uint32_t* const numbers = lines.line_ids.data();
        const std::uint8_t* const spaces = lines.space_before.data();
        const auto entry = [&](std::size_t k) {
            return Entry{order[k], numbers[k], spaces[k] != 0};
        };
        if (same_line)
            append_entries<LineIds::one_new>(from, to, entry);
        else
            append_entries<LineIds::numbered>(from, to, entry);
    }

    void take_line(std::span<const OrderedGlyph> line) override {
        const OrderedGlyph* const glyphs = line.data();
        append_entries<LineIds::one_new>(0, line.size(), [&](std::size_t k) {
            return Entry{glyphs[k].index, 0, glyphs[k].space_before};
        });
    }

    void take_lone_glyphs(std::span<const std::size_t> glyphs) override {
        const std::size_t* const indices = glyphs.data();
        append_entries<LineIds::each_new>(0, glyphs.size(), [&](std::size_t k) {
            return Entry{indices[k], 0, false};
        });
    }

    std::expected<PageText, std::string> finish() {
        space_before_.resize(runs_.size());
        auto page = PageText::from_sequences(std::move(runs_), std::move(line_ids_),
                                             std::move(space_before_));
        if (page) page->set_search_text(search_.finish());
        return page;
    }

  private:
    struct Entry {
        std::size_t glyph;
        std::uint32_t number;  // its line number in its group
        bool space;
    };

    // How the entries appended at once take their line ids: one new id for
    // all, the new id plus each one's number, or a new id each.
    enum class LineIds { one_new, numbered, each_new };

    // Appends the entries `entry(k)` for k in [from, to). Inline in each
    // caller: the loop's registers were laid out worse where it was not.
    template <LineIds ids, typename EntryAt>
    [[gnu::always_inline]] void append_entries(std::size_t from, std::size_t to, EntryAt entry) {
        // What the loop reads and carries is held in locals: through the
        // members, each run pushed had them read from memory again.
        const TextGlyph* const glyphs = glyphs_.data();
        const std::size_t count = glyphs_.size();
        Taken* const taken = taken_.data();
        bool any_run = !line_ids_.empty();
        std::uint32_t last_id = any_run ? line_ids_.back() : 0;
        bool last_blank = last_blank_;
        const TextGlyph* last_taken = nullptr;  // by a call of lone glyphs
        const std::uint32_t base =
            !any_run ? 0 : (last_id == kLastLineId ? kLastLineId : last_id + 1);
        // The runs pushed here, in one loop with no call per glyph.
        for (std::size_t k = from; k < to; ++k) {
            const Entry e = entry(k);
            const std::size_t g = e.glyph;
            if (g >= count || taken[g] == Taken::yes) continue;
            taken[g] = Taken::yes;
            std::uint32_t line_id;
            if constexpr (ids == LineIds::each_new) {
                line_id = !any_run ? 0 : (last_id == kLastLineId ? kLastLineId : last_id + 1);
            } else {
                const std::uint64_t id =
                    static_cast<std::uint64_t>(base) + (ids == LineIds::one_new ? 0 : e.number);
                line_id = static_cast<std::uint32_t>(std::min<std::uint64_t>(id, kLastLineId));
            }
            const TextGlyph& glyph = glyphs[g];
            // A space never starts a line nor touches a blank run, whatever
            // the reordering of a line did. Glyphs that are lines of their own
            // take no space: whether one is blank is asked of the last alone.
            const bool line_start = !any_run || last_id != line_id;
            bool space = false;
            const std::string& text = glyph.text;
            if constexpr (ids == LineIds::each_new) {
                last_taken = &glyph;
                search_.add(text, any_run && line_start);
            } else {
                // Whether the search text parts the run from the one before,
                // the run being `blank` or not.
                const auto separated = [&](bool blank) {
                    space = e.space && !line_start && !blank && !last_blank;
                    last_blank = blank;
                    return any_run && (space || line_start);
                };
                // A glyph of one ASCII character is the usual case, told blank
                // or not inline, once for the run and its search text; so is
                // one Hebrew or Arabic letter, without decoding.
                if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
                    const auto c = static_cast<unsigned char>(text[0]);
                    const bool blank = is_space_char(c);
                    search_.add_ascii(c, blank, separated(blank));
                } else {
                    const char32_t letter = one_rtl_letter(text);
                    const bool blank = letter == 0 && is_blank_text(text);
                    search_.add_beyond_ascii(text, letter, separated(blank));
                }
            }
            // Built in place from its fields: a run made empty first is
            // cleared byte by byte before it is written.
            runs_.emplace_back(glyph.text, glyph.bbox, glyph.quad, glyph.direction32);
            line_ids_.push_back(line_id);
            any_run = true;
            last_id = line_id;
            // Most flags are clear: only the set ones are written, each into
            // its bit, which a push of every flag shifted along one by one.
            if (space) {
                if (space_before_.size() < runs_.size()) space_before_.resize(count);
                space_before_[runs_.size() - 1] = true;
            }
        }
        if (last_taken) last_blank = is_blank_text(last_taken->text);
        last_blank_ = last_blank;
    }

    const std::vector<TextGlyph>& glyphs_;
    // A byte per glyph, read back often. Not a character type: a store
    // through one may change any object, and every vector's ends and the
    // glyph count were read again after each.
    enum class Taken : std::uint8_t { no, yes };
    std::vector<Taken> taken_;
    std::vector<TextRun> runs_;
    std::vector<std::uint32_t> line_ids_;
    std::vector<bool> space_before_;  // sized to the glyphs at its first set flag
    bool last_blank_ = false;         // whether the last run pushed is blank
    SearchTextBuilder search_;        // the page's search text, built as the runs are
};

constexpr std::size_t kKeptItemCapacity = std::size_t{1} << 16;

// Storage for items, not made into items until each is written: a list
// sized with made items wrote every item twice.
class ItemStorage {
  public:
    ItemStorage() = default;
    explicit ItemStorage(std::size_t capacity)
        : data_(std::allocator<AssemblyItem>().allocate(capacity)), capacity_(capacity) {}
    ItemStorage(ItemStorage&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    ItemStorage& operator=(ItemStorage&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }
    ~ItemStorage() {
        if (data_) std::allocator<AssemblyItem>().deallocate(data_, capacity_);
    }

    AssemblyItem* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

  private:
    AssemblyItem* data_ = nullptr;
    std::size_t capacity_ = 0;
};
static_assert(std::is_trivially_destructible_v<AssemblyItem>,
              "items are never destroyed one by one");

thread_local ItemStorage kept_items;

// The items of one group. A page's items take hundreds of kilobytes, and
// writing them into fresh memory page by page cost a fault per page on
// every page: as with the glyph records, the storage of the last list is
// kept on its thread for the next one (up to 65,536 items of capacity).
class GroupItems {
  public:
    explicit GroupItems(std::size_t count)
        : storage_(kept_items.capacity() >= count ? std::exchange(kept_items, {})
                                                  : ItemStorage(count)),
          count_(count) {}
    ~GroupItems() {
        if (storage_.capacity() <= kKeptItemCapacity && storage_.capacity() > kept_items.capacity())
            kept_items = std::move(storage_);
    }
    GroupItems(const GroupItems&) = delete;
    GroupItems& operator=(const GroupItems&) = delete;

    // Once every item is written.
    std::span<const AssemblyItem> items() const { return {storage_.data(), count_}; }
    // Writes item k, once.
    [[gnu::always_inline]] void write(std::size_t k, std::string_view text, FrameBox box) {
        ::new (static_cast<void*>(storage_.data() + k)) AssemblyItem{text, box};
    }

  private:
    ItemStorage storage_;
    std::size_t count_;
};

// Writes the items of `count` glyphs into `items`, the k-th being glyph
// `index_of(k)` with `box_of(k, glyph)` its box in the group's reading
// frame (called once per glyph, in order), and returns the group's top:
// texts, boxes and top are read in one pass.
template <typename IndexOf, typename BoxOf>
float fill_group_items(const std::vector<TextGlyph>& glyphs, std::size_t count, IndexOf index_of,
                       BoxOf box_of, GroupItems& items) {
    float top = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < count; ++k) {
        const TextGlyph& g = glyphs[index_of(k)];
        items.write(k, g.text, box_of(k, g));
        top = min_f(top, g.bbox[1]);
    }
    return top;
}

// Fills the items of every glyph as one upright bucket of orientation
// `orientation`, and tells whether the page is one: false at the first
// tilted glyph or glyph of another orientation, the items then left
// unfinished. Told in the pass that fills the items, rather than in a pass
// over the glyph records of its own.
template <typename BoxOf>
bool fill_one_upright_bucket(const std::vector<TextGlyph>& glyphs, std::uint64_t orientation,
                             BoxOf box_of, GroupItems& items) {
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const TextGlyph& g = glyphs[k];
        if (is_tilted(g) || (g.orientation & 3) != orientation) return false;
        items.write(k, g.text, box_of(k, g));
    }
    return true;
}

// The frame boxes of an orientation bucket: upright text, nearly all of it,
// takes its boxes as they are.
template <typename Use>
auto with_bucket_boxes(PageSize size, std::size_t orientation, Use use) {
    if (orientation == 0)
        return use([](std::size_t, const TextGlyph& g) {
            return FrameBox{g.bbox[0], g.bbox[1], g.bbox[2], g.bbox[3]};
        });
    return use(
        [&](std::size_t, const TextGlyph& g) { return upright_box(g.bbox, orientation, size); });
}

// Orders the glyphs `indices` of one group, boxes as fill_group_items
// takes them.
template <typename BoxOf>
GroupOrder order_glyph_group(const std::vector<TextGlyph>& glyphs,
                             std::span<const std::size_t> indices, BoxOf box_of) {
    GroupItems items(indices.size());
    const float top = fill_group_items(
        glyphs, indices.size(), [&](std::size_t k) { return indices[k]; }, box_of, items);
    // Named by glyph index straight away.
    return {assemble_text_lines(items.items(), indices), top};
}

}  // namespace

std::optional<GroupOrder> order_bucket(const std::vector<TextGlyph>& glyphs, PageSize size,
                                       std::size_t orientation,
                                       std::span<const std::size_t> bucket) {
    if (bucket.empty()) return std::nullopt;
    return with_bucket_boxes(
        size, orientation, [&](auto box_of) { return order_glyph_group(glyphs, bucket, box_of); });
}

BucketGroups order_buckets(const std::vector<TextGlyph>& glyphs, PageSize size,
                           const std::array<std::vector<std::size_t>, 4>& buckets) {
    BucketGroups groups;
    for (std::size_t orientation = 0; orientation < buckets.size(); ++orientation)
        groups[orientation] = order_bucket(glyphs, size, orientation, buckets[orientation]);
    return groups;
}

std::vector<const GroupOrder*> by_top(const BucketGroups& groups) {
    std::vector<const GroupOrder*> out;
    for (const auto& group : groups)
        if (group) out.push_back(&*group);
    std::stable_sort(out.begin(), out.end(), [](const GroupOrder* a, const GroupOrder* b) {
        return total_less(a->top, b->top);
    });
    return out;
}

GroupOrder assemble_direction_group(const std::vector<TextGlyph>& glyphs, Vec2 direction,
                                    std::span<const std::size_t> indices) {
    return order_glyph_group(glyphs, indices, [&](std::size_t, const TextGlyph& g) {
        const GlyphMeasure m = measure_glyph(g, direction);
        return frame_box(m.lower, m.across_min, m.higher, m.across_max);
    });
}

GroupOrder assemble_curved_run(const std::vector<TextGlyph>& glyphs,
                               std::span<const GlyphMeasure> own_measures,
                               std::span<const std::size_t> indices) {
    double x = 0, y = 0;
    return order_glyph_group(glyphs, indices, [&](std::size_t k, const TextGlyph& g) {
        const GlyphMeasure& own = own_measures[indices[k]];
        if (k > 0) {
            const TextGlyph& prev = glyphs[indices[k - 1]];
            const GlyphMeasure here = same_direction(g.direction, prev.direction)
                                          ? own
                                          : measure_glyph(g, prev.direction);
            const GlyphMeasure& before = own_measures[indices[k - 1]];
            x += here.lower - before.lower;
            y += here.centre() - before.centre();
        }
        const double width = own.higher - own.lower;
        const double half_height = (own.across_max - own.across_min) / 2;
        return frame_box(x, y - half_height, x + width, y + half_height);
    });
}

std::expected<PageText, std::string> assemble_page_text(const std::vector<TextGlyph>& glyphs,
                                                        PageSize size) {
    // Nearly every page is one bucket of every glyph: its lines are the
    // page's lines, each a new line id, and go into the page text as they
    // are ordered, the glyphs themselves its items.
    if (!glyphs.empty() && !is_tilted(glyphs.front())) {
        const std::uint64_t orientation = glyphs.front().orientation & 3;
        auto one_bucket = with_bucket_boxes(
            size, orientation,
            [&](auto box_of) -> std::optional<std::expected<PageText, std::string>> {
                GroupItems items(glyphs.size());
                if (!fill_one_upright_bucket(glyphs, orientation, box_of, items))
                    return std::nullopt;
                PageTextBuilder builder(glyphs);
                if (!assemble_text_lines(items.items(), builder))
                    return std::unexpected(kCrowdedTextError);
                return builder.finish();
            });
        if (one_bucket) return std::move(*one_bucket);
    }
    const GlyphGroups groups = split_glyph_groups(glyphs);
    const BucketGroups upright = order_buckets(glyphs, size, groups.buckets);
    std::vector<GroupOrder> specials;
    for (const auto& run : groups.curved_runs)
        specials.push_back(assemble_curved_run(glyphs, groups.own_measures, run));
    for (const auto& group : groups.direction_groups)
        specials.push_back(
            assemble_direction_group(glyphs, glyphs[group.front()].direction, group));
    const auto crowded = [](const std::optional<GroupOrder>& group) {
        return group && group->lines.crowded;
    };
    if (std::ranges::any_of(upright, crowded) ||
        std::ranges::any_of(specials, [](const GroupOrder& g) { return g.lines.crowded; }))
        return std::unexpected(kCrowdedTextError);

    // Tilted and curved text goes where the same glyphs would stand if they
    // were read with the upright text around them.
    // A glyph's rank is its group's place among the groups by top, then its
    // place in that group's order: ranks compare as the glyphs stand in
    // the joined order of all groups.
    std::vector<std::uint64_t> ranks;  // per glyph, when there are such groups
    std::vector<std::uint64_t> special_ranks;
    if (!specials.empty()) {
        ranks.assign(glyphs.size(), kNoRank);
        // An orientation without tilted or curved glyphs has the same bucket
        // here, and orders as it did above. One whose glyphs all belong to a
        // single tilted or curved group, as a turned stamp's do, needs no
        // order: that group's smallest rank is its first place, whichever
        // glyph takes it, and no other glyph's rank is asked for.
        const SpecialOrientations special = special_orientations(glyphs, groups);
        BucketGroups all;
        std::array<bool, 4> unordered{};
        for (std::size_t o = 0; o < all.size(); ++o) {
            if (!special.held[o]) {
                all[o] = upright[o];
            } else if (groups.buckets[o].empty() && special.sole[o]) {
                unordered[o] = true;
                all[o] = GroupOrder{{}, top_of(glyphs, *special.sole[o])};
            } else {
                all[o] = order_bucket(glyphs, size, o, orientation_bucket(glyphs, o));
                if (crowded(all[o])) return std::unexpected(kCrowdedTextError);
            }
        }
        // Places within a group stay below 2^32: a page holds far fewer glyphs.
        std::uint64_t group_number = 0;
        for (const GroupOrder* group : by_top(all)) {
            const std::uint64_t base = group_number++ << 32;
            std::size_t o = 0;
            while (group != &*all[o]) ++o;
            if (unordered[o]) {
                for (std::size_t g : *special.sole[o]) ranks[g] = base;
                continue;
            }
            std::uint64_t place = 0;
            for (std::size_t g : group->lines.order) ranks[g] = base | place++;
        }
        std::vector<std::size_t> by_rank(specials.size());
        for (std::size_t i = 0; i < by_rank.size(); ++i) by_rank[i] = i;
        std::vector<std::uint64_t> smallest(specials.size());
        for (std::size_t i = 0; i < specials.size(); ++i)
            smallest[i] = smallest_rank(specials[i], ranks);
        std::stable_sort(by_rank.begin(), by_rank.end(),
                         [&](std::size_t a, std::size_t b) { return smallest[a] < smallest[b]; });
        std::vector<GroupOrder> sorted;
        for (std::size_t i : by_rank) {
            sorted.push_back(std::move(specials[i]));
            special_ranks.push_back(smallest[i]);
        }
        specials = std::move(sorted);
    }

    PageTextBuilder builder(glyphs);
    std::size_t pending = 0;
    for (const GroupOrder* group : by_top(upright)) {
        const LineAssembly& lines = group->lines;
        for (std::size_t start = 0; start < lines.order.size();) {
            std::size_t end = start + 1;
            while (end < lines.order.size() && lines.line_ids[end] == lines.line_ids[start]) ++end;
            // The line's place among the tilted and curved groups still to come.
            std::uint64_t line_rank = kNoRank;
            if (pending < specials.size())
                for (std::size_t k = start; k < end; ++k)
                    line_rank = std::min(line_rank, ranks[lines.order[k]]);
            for (; pending < specials.size() && special_ranks[pending] < line_rank; ++pending)
                builder.append(specials[pending].lines, 0, specials[pending].lines.order.size(),
                               false);
            builder.append(lines, start, end, true);
            start = end;
        }
    }
    for (; pending < specials.size(); ++pending)
        builder.append(specials[pending].lines, 0, specials[pending].lines.order.size(), false);
    return builder.finish();
}

}  // namespace ts::text
