/*
 * Turns two word lists into change records in two stages. Words are first reduced to 64-bit keys;
 * diff_tokens trims the common ends and sends the middle to Myers' algorithm or, when it is large,
 * to a split at words unique on both sides that recurses into the gaps. The resulting script is
 * then walked with one index per list, and each run of steps that are not true matches becomes one
 * change. The helpers append to one shared script, so they must run in document order.
 */
#include "compare/text_diff.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "compare/token_key.hpp"

namespace ts::compare {

namespace {

using Keys = std::span<const std::uint64_t>;

void append_steps(std::vector<DiffOp>& out, std::size_t count, DiffOp op) {
    out.insert(out.end(), count, op);
}

void delete_then_insert(std::vector<DiffOp>& out, std::size_t n, std::size_t m) {
    append_steps(out, n, DiffOp::Delete);
    append_steps(out, m, DiffOp::Insert);
}

// Myers' greedy difference of two non-empty lists, with one saved frontier
// per step for the way back.
void myers_difference(Keys a, Keys b, std::vector<DiffOp>& out) {
    const long n = static_cast<long>(a.size());
    const long m = static_cast<long>(b.size());
    const long max = n + m;
    const long offset = max + 1;
    // Holds the furthest x reached on each diagonal k = x - y, which can be negative, hence the
    // offset. One spare slot at both ends serves the neighbours read at k = -max and k = max.
    std::vector<std::int32_t> v(static_cast<std::size_t>(2 * max + 3), 0);
    // Snapshot d holds V over diagonals -d-1 .. d+1, stored one after another.
    std::vector<std::int32_t> snapshots;
    std::vector<std::size_t> snapshot_starts;
    const auto at = [&](long k) -> std::int32_t& {
        return v[static_cast<std::size_t>(k + offset)];
    };
    long last_d = 0;
    for (long d = 0; d <= max; ++d) {
        // Saved before step d changes V, since the way back needs what the step read. The copies
        // hold 2d + 3 entries each, (d + 1)(d + 3) in all: about 9 million at the 3000 steps
        // kMyersLimit allows.
        snapshot_starts.push_back(snapshots.size());
        snapshots.insert(snapshots.end(), v.begin() + (offset - d - 1),
                         v.begin() + (offset + d + 2));
        bool done = false;
        // Going by twos keeps to diagonals of d's parity, so writing k leaves k - 1 and k + 1,
        // which this step still reads, as step d - 1 left them.
        for (long k = -d; k <= d; k += 2) {
            // An insertion from k + 1 if that reached further, else a deletion from k - 1. For {7}
            // against {8}, step 2 sees x = 0 on diagonal -1 and x = 1 on diagonal 1, so the
            // insertion comes after the deletion.
            long x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
            long y = x - k;
            while (x < n && y < m &&
                   a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
                ++x;
                ++y;
            }
            at(k) = static_cast<std::int32_t>(x);
            if (x >= n && y >= m) {
                done = true;
                break;
            }
        }
        if (done) {
            last_d = d;
            break;
        }
    }
    std::vector<DiffOp> backwards;
    long x = n;
    long y = m;
    for (long d = last_d; d >= 0; --d) {
        const std::int32_t* saved = snapshots.data() + snapshot_starts[static_cast<std::size_t>(d)];
        const auto before = [&](long k) { return static_cast<long>(saved[k + d + 1]); };
        const long k = x - y;
        // Must repeat the forward choice exactly, ties included, or the walk leaves the path that
        // was found.
        const long previous =
            (k == -d || (k != d && before(k - 1) < before(k + 1))) ? k + 1 : k - 1;
        const long px = before(previous);
        const long py = px - previous;
        while (x > px && y > py) {
            backwards.push_back(DiffOp::Equal);
            --x;
            --y;
        }
        if (d > 0) {
            // With the matches undone, an unchanged x means only y grew, which is an insertion.
            // Step 0 has no edit before its matches.
            backwards.push_back(x == px ? DiffOp::Insert : DiffOp::Delete);
            x = px;
            y = py;
        }
    }
    out.insert(out.end(), backwards.rbegin(), backwards.rend());
}

// How often a key occurs on each side; the last index is also the only one when the count is 1.
struct KeyCounts {
    std::uint32_t old_count = 0;
    std::uint32_t old_last = 0;
    std::uint32_t new_count = 0;
    std::uint32_t new_last = 0;
};

struct Anchor {
    std::size_t old_index;
    std::size_t new_index;
};

// Words that occur once in each middle, as the longest run of pairs in
// order on both sides.
std::vector<Anchor> unique_anchors(Keys a, Keys b) {
    std::unordered_map<std::uint64_t, KeyCounts> counts;
    counts.reserve(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        KeyCounts& c = counts[a[i]];
        ++c.old_count;
        c.old_last = static_cast<std::uint32_t>(i);
    }
    for (std::size_t j = 0; j < b.size(); ++j) {
        const auto found = counts.find(b[j]);
        if (found == counts.end()) continue;
        ++found->second.new_count;
        found->second.new_last = static_cast<std::uint32_t>(j);
    }
    std::vector<Anchor> pairs;
    for (const auto& [key, c] : counts) {
        if (c.old_count == 1 && c.new_count == 1) pairs.push_back({c.old_last, c.new_last});
    }
    // The map's order is unspecified; sorting by old index makes the result repeatable and leaves
    // only the new indexes to put in order.
    std::ranges::sort(pairs, [](const Anchor& l, const Anchor& r) {
        return l.old_index != r.old_index ? l.old_index < r.old_index : l.new_index < r.new_index;
    });
    // Patience sorting: pile tops by index into `pairs`, each pair's
    // predecessor the top of the pile left of its own.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> tops;
    std::vector<std::size_t> predecessor(pairs.size(), kNone);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Tops ascend by new index, which the binary search relies on. New indexes 2, 0, 1 give
        // tops 2, then 0, then 0 and 1, and the chain back from 1 yields the pairs at 0 and 1.
        const auto pile = std::partition_point(tops.begin(), tops.end(), [&](std::size_t top) {
            return pairs[top].new_index < pairs[i].new_index;
        });
        if (pile != tops.begin()) predecessor[i] = *(pile - 1);
        if (pile == tops.end())
            tops.push_back(i);
        else
            *pile = i;
    }
    std::vector<Anchor> anchors;
    for (std::size_t i = tops.empty() ? kNone : tops.back(); i != kNone; i = predecessor[i])
        anchors.push_back(pairs[i]);
    std::ranges::reverse(anchors);
    return anchors;
}

void anchored_difference(Keys a, Keys b, std::vector<DiffOp>& out, unsigned depth) {
    const std::vector<Anchor> anchors = unique_anchors(a, b);
    // Without an anchor, recursing would meet the same middle again, so it is replaced whole.
    if (anchors.empty()) return delete_then_insert(out, a.size(), b.size());
    std::size_t i = 0;
    std::size_t j = 0;
    for (const Anchor& anchor : anchors) {
        // Anchors ascend on both sides, so the gap lengths cannot wrap. A gap may hold words
        // unique within it though not in the whole middle, and these can serve as anchors one
        // level down.
        diff_tokens(a.subspan(i, anchor.old_index - i), b.subspan(j, anchor.new_index - j), out,
                    depth + 1);
        out.push_back(DiffOp::Equal);
        i = anchor.old_index + 1;
        j = anchor.new_index + 1;
    }
    diff_tokens(a.subspan(i), b.subspan(j), out, depth + 1);
}

const DiffToken* last_token(std::span<const DiffToken> tokens) {
    return tokens.empty() ? nullptr : &tokens.back();
}

}  // namespace

void diff_tokens(Keys old_keys, Keys new_keys, std::vector<DiffOp>& out, unsigned depth) {
    const std::size_t n = old_keys.size();
    const std::size_t m = new_keys.size();
    std::size_t prefix = 0;
    while (prefix < n && prefix < m && old_keys[prefix] == new_keys[prefix]) ++prefix;
    std::size_t suffix = 0;
    // Bounded by what the prefix left, so no word is matched twice: {1, 1} against {1} gives
    // prefix 1, suffix 0 and the script Equal, Delete.
    while (suffix < n - prefix && suffix < m - prefix &&
           old_keys[n - 1 - suffix] == new_keys[m - 1 - suffix])
        ++suffix;
    append_steps(out, prefix, DiffOp::Equal);
    const Keys a = old_keys.subspan(prefix, n - prefix - suffix);
    const Keys b = new_keys.subspan(prefix, m - prefix - suffix);
    // The size test comes first, so a large middle with one side empty also goes to the anchors,
    // finds none and ends as the same plain deletion or insertion.
    if (a.size() + b.size() > kMyersLimit) {
        if (depth <= kMaxAnchorDepth)
            anchored_difference(a, b, out, depth);
        else
            delete_then_insert(out, a.size(), b.size());
    } else if (a.empty() || b.empty()) {
        delete_then_insert(out, a.size(), b.size());
    } else {
        myers_difference(a, b, out);
    }
    append_steps(out, suffix, DiffOp::Equal);
}

ChangeSide build_change_side(std::span<const DiffToken* const> tokens,
                             const DiffToken* position_token) {
    ChangeSide side;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (k > 0) side.text += ' ';
        side.text += tokens[k]->text;
    }
    // A side without words takes the page of the position token, and stays at 0 without one.
    if (!tokens.empty())
        side.page = tokens.front()->page;
    else if (position_token)
        side.page = position_token->page;
    if (tokens.empty() && position_token) side.position = position_token->box;
    for (const DiffToken* token : tokens) {
        const Box& t = token->box;
        const double h = t[3] - t[1];
        if (!side.boxes.empty()) {
            Box& line = side.boxes.back();
            // Same line if the tops differ by less than half the word's height and the gap is
            // under two heights: for a height of 10, less than 5 and 20. The floors of 1 and 4
            // loosen this for tiny words. A word starting more than 1 left of the box opens a new
            // one.
            if (std::abs(line[1] - t[1]) < 0.5 * std::max(h, 1.0) &&
                t[0] - line[2] < 2.0 * std::max(h, 4.0) && t[0] >= line[0] - 1.0) {
                line[0] = std::fmin(line[0], t[0]);
                line[1] = std::fmin(line[1], t[1]);
                line[2] = std::fmax(line[2], t[2]);
                line[3] = std::fmax(line[3], t[3]);
                continue;
            }
        }
        side.boxes.push_back(t);
    }
    return side;
}

TextDiff diff_texts_keyed(std::span<const DiffToken> old_tokens,
                          std::span<const DiffToken> new_tokens, const TokenKeyFunction& key) {
    std::vector<std::uint64_t> old_keys;
    std::vector<std::uint64_t> new_keys;
    old_keys.reserve(old_tokens.size());
    new_keys.reserve(new_tokens.size());
    for (const DiffToken& token : old_tokens) old_keys.push_back(key(token.text));
    for (const DiffToken& token : new_tokens) new_keys.push_back(key(token.text));
    std::vector<DiffOp> script;
    script.reserve(old_tokens.size() + new_tokens.size());
    diff_tokens(old_keys, new_keys, script, 0);

    TextDiff diff;
    diff.old_tokens = old_tokens.size();
    diff.new_tokens = new_tokens.size();
    std::size_t step = 0;
    std::size_t i = 0;
    std::size_t j = 0;
    // Equal keys are only a hint: a step whose texts differ (two words whose
    // keys collide) is a change like any other.
    const auto truly_equal = [&](std::size_t at) {
        // The step is tested first: an Equal step guarantees a word left on both sides, while
        // other steps may find i or j at the end.
        return script[at] == DiffOp::Equal && old_tokens[i].text == new_tokens[j].text;
    };
    std::vector<const DiffToken*> removed;
    std::vector<const DiffToken*> added;
    while (step < script.size()) {
        if (truly_equal(step)) {
            ++step;
            ++i;
            ++j;
            continue;
        }
        removed.clear();
        added.clear();
        while (step < script.size() && !truly_equal(step)) {
            // Equal passes both tests, so a colliding pair adds one word to each side and keeps i
            // and j in step with the script.
            if (script[step] != DiffOp::Insert) removed.push_back(&old_tokens[i++]);
            if (script[step] != DiffOp::Delete) added.push_back(&new_tokens[j++]);
            ++step;
        }
        TextChange change;
        // i and j now stand at the word after the run or past the end, where the last word takes
        // its place; an empty list gives no position.
        change.old_side = build_change_side(
            removed, i < old_tokens.size() ? &old_tokens[i] : last_token(old_tokens));
        change.new_side = build_change_side(
            added, j < new_tokens.size() ? &new_tokens[j] : last_token(new_tokens));
        change.kind = removed.empty() ? ChangeKind::Inserted
                      : added.empty() ? ChangeKind::Deleted
                                      : ChangeKind::Replaced;
        diff.changes.push_back(std::move(change));
    }
    return diff;
}

TextDiff diff_texts(std::span<const DiffToken> old_tokens, std::span<const DiffToken> new_tokens) {
    TokenKeyer keyer;
    return diff_texts_keyed(old_tokens, new_tokens,
                            [&keyer](std::string_view text) { return keyer.key(text); });
}

}  // namespace ts::compare
