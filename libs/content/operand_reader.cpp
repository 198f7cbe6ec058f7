#include "content/operand_reader.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>
#include <vector>

#include "cos/parser.hpp"

namespace ts::content {

namespace {

// A value asked for at depth d has 129 - d levels left; a container at level 1
// (depth 128) cannot hold anything and skips bytes up to its end.
constexpr unsigned kTopLevel = cos::kMaxNestingDepth;

// Skip answers are kept in 32 bits; one that does not fit is not kept.
constexpr std::uint32_t kUnset = std::numeric_limits<std::uint32_t>::max();

bool is_container_at(std::span<const std::uint8_t> bytes, std::size_t pos) {
    return pos < bytes.size() &&
           (bytes[pos] == '[' ||
            (bytes[pos] == '<' && pos + 1 < bytes.size() && bytes[pos + 1] == '<'));
}

bool is_dictionary_end(std::span<const std::uint8_t> bytes, std::size_t pos) {
    return pos + 1 < bytes.size() && bytes[pos] == '>' && bytes[pos + 1] == '>';
}

std::size_t skip_space(std::span<const std::uint8_t> bytes, std::size_t pos) {
    cos::Lexer lexer{bytes, pos};
    cos::skip_whitespace(lexer);
    return lexer.pos;
}

// Reads one object that is not a container; its result does not depend on
// the depth as long as the depth is allowed.
bool read_scalar(std::span<const std::uint8_t> bytes, std::size_t& pos) {
    cos::Lexer lexer{bytes, pos};
    const bool ok = cos::parse_object(lexer, 1).has_value();
    pos = lexer.pos;
    return ok;
}

}  // namespace

// Recognition of containers: whether parse_object succeeds and where it stops,
// without building objects.
//
// A container is read as a loop over its elements from a "continuation": a
// place inside an array (before an element) or a dictionary (before a key).
// What a continuation gives depends on the place, the kind and the levels
// left, so outcomes are remembered by place and kind together with the level
// they hold for. Runs of plain elements, and the skipping done at level 1,
// do not depend on the level and are remembered once.
class OperandReader::Memo {
  public:
    explicit Memo(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The container at `pos` read at depth 0.
    bool top_level_reads(std::size_t pos, std::size_t& end) {
        const Outcome outcome = top_level(opening(pos));
        end = outcome.end;
        return outcome.ok;
    }

  private:
    enum class Kind : std::uint8_t { Array, Dictionary };

    // A continuation: position and kind packed into one number.
    using Key = std::size_t;
    static Key key(std::size_t pos, Kind kind) { return pos * 2 + static_cast<std::size_t>(kind); }
    static std::size_t pos_of(Key k) { return k / 2; }
    static Kind kind_of(Key k) { return static_cast<Kind>(k % 2); }

    // The continuation just inside the container that opens at `pos`.
    Key opening(std::size_t pos) const {
        return bytes_[pos] == '[' ? key(pos + 1, Kind::Array) : key(pos + 2, Kind::Dictionary);
    }

    struct Outcome {
        std::size_t end = 0;
        bool ok = false;
        // Some value was asked for past the depth limit: the outcome holds
        // for its own level only. Without it, it holds for every level above
        // `height` (the deepest relative level asked for).
        bool limited = false;
        std::uint8_t height = 0;
    };

    struct Entry {
        Outcome outcome;
        std::uint8_t level = 0;
    };

    enum class Stop : std::uint8_t {
        End,           // the content ended
        Close,         // "]" or ">>" at `at`
        Failed,        // an element failed; reading stopped at `at`
        Container,     // an array element, or a dictionary value, opens at `at`
        KeyContainer,  // a container in a dictionary's key position opens at `at`
    };

    // Where a run of plain elements (no containers) stops.
    struct Run {
        std::size_t at = 0;
        Stop stop = Stop::End;
        bool read_any = false;  // some element was read, one level down
    };

    // The first container of a continuation, when its run stops at one. A
    // failure of that container fails the continuation too unless it stood in
    // key position, where the dictionary drops it and reads on.
    struct Link {
        Key next = 0;
        bool resumes = false;
    };

    std::optional<Outcome> remembered(Key k, unsigned level) const {
        const auto found = outcomes_.find(k);
        if (found == outcomes_.end()) return std::nullopt;
        const Entry& e = found->second;
        if (e.level == level || (!e.outcome.limited && e.outcome.height < level)) {
            return e.outcome;
        }
        return std::nullopt;
    }

    void remember(Key k, const Outcome& outcome, unsigned level) {
        outcomes_[k] = Entry{outcome, static_cast<std::uint8_t>(level)};
    }

    Run run(Key k) {
        return kind_of(k) == Kind::Array ? array_run(pos_of(k)) : dictionary_run(pos_of(k));
    }

    std::optional<Link> link(Key k) {
        const Run r = run(k);
        if (r.stop != Stop::Container && r.stop != Stop::KeyContainer) return std::nullopt;
        return Link{opening(r.at), r.stop == Stop::KeyContainer};
    }

    // The loop of a container from continuation `start` with `level` levels
    // left. Every continuation it passes (after each child) is remembered with
    // the outcome from there on, so that a later walk over the same siblings
    // stops at the first one it meets.
    Outcome continuation(Key start, unsigned level) {
        if (level == 1) {
            // Cheap to answer again: the skipping is remembered by itself.
            const std::size_t pos = pos_of(start);
            return kind_of(start) == Kind::Array ? array_at_limit(pos) : dictionary_at_limit(pos);
        }
        if (auto known = remembered(start, level)) return *known;
        struct Step {
            Key at;
            std::uint8_t height;
            bool limited;
        };
        std::vector<Step> steps;
        Outcome tail;
        Key k = start;
        for (;;) {
            if (k != start) {
                if (auto known = remembered(k, level)) {
                    tail = *known;
                    break;
                }
            }
            const Run r = run(k);
            Step step{k, static_cast<std::uint8_t>(r.read_any ? 1 : 0), false};
            if (r.stop == Stop::End || r.stop == Stop::Close || r.stop == Stop::Failed) {
                steps.push_back(step);
                tail.ok = r.stop == Stop::Close;
                tail.end = r.stop == Stop::End     ? bytes_.size()
                           : r.stop == Stop::Close ? r.at + (kind_of(k) == Kind::Array ? 1 : 2)
                                                   : r.at;
                break;
            }
            const Outcome child = continuation(opening(r.at), level - 1);
            step.height = std::max<std::uint8_t>(step.height, child.height + 1);
            step.limited = child.limited;
            steps.push_back(step);
            if (r.stop == Stop::Container && !child.ok) {
                tail.end = child.end;
                break;
            }
            // A key-position container is dropped, read or not.
            k = key(child.end, kind_of(k));
        }
        for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
            tail.height = std::max(tail.height, s->height);
            tail.limited = tail.limited || s->limited;
            remember(s->at, tail, level);
        }
        return tail;
    }

    // A chain: a top-level continuation, its first container's continuation,
    // and so on down to level 1 or to a continuation without a container.
    // Links are taken off the front and added at the back, so the live part
    // starts at `head`.
    struct Chain {
        std::vector<Key> nodes;     // nodes[head + i] has kTopLevel - i levels
        std::vector<bool> resumes;  // resumes[j]: how nodes[j] treats nodes[j + 1]
        std::size_t head = 0;
        std::size_t resuming = 0;  // how many live links resume
        std::uint64_t used = 0;    // when it last served, for replacing the oldest

        std::size_t size() const { return nodes.size() - head; }
        Key node(std::size_t i) const { return nodes[head + i]; }
        bool link_resumes(std::size_t i) const { return resumes[head + i]; }

        void drop_front() {
            resuming -= resumes[head] ? 1 : 0;
            ++head;
            if (head >= kTopLevel) {
                nodes.erase(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(head));
                resumes.erase(resumes.begin(), resumes.begin() + static_cast<std::ptrdiff_t>(head));
                head = 0;
            }
        }
    };

    void extend(Chain& chain) {
        while (chain.size() < kTopLevel) {
            const auto next = link(chain.nodes.back());
            if (!next) return;
            chain.nodes.push_back(next->next);
            chain.resumes.push_back(next->resumes);
            chain.resuming += next->resumes ? 1 : 0;
        }
    }

    // The content parser retries at the first container of a failed
    // attempt, so the next chain is usually the last one shifted by a link.
    // A few chains are kept, as damage often interleaves two of them.
    Chain& chain_for(Key top) {
        ++clock_;
        for (Chain& chain : chains_) {
            if (chain.size() >= 2 && chain.node(1) == top) {
                chain.drop_front();
                extend(chain);
            }
            if (chain.size() > 0 && chain.node(0) == top) {
                chain.used = clock_;
                return chain;
            }
        }
        Chain& oldest =
            *std::min_element(chains_.begin(), chains_.end(),
                              [](const Chain& a, const Chain& b) { return a.used < b.used; });
        oldest.nodes.assign(1, top);
        oldest.resumes.clear();
        oldest.head = 0;
        oldest.resuming = 0;
        oldest.used = clock_;
        extend(oldest);
        return oldest;
    }

    // Reads the bottom of the chain first; going up, a failure passes
    // unchanged through every container that does not resume after it, and
    // anything that ends at the end of the content ends everything above.
    Outcome top_level(Key top) {
        const Chain& chain = chain_for(top);
        std::size_t i = chain.size() - 1;
        Outcome outcome = continuation(chain.node(i), kTopLevel - static_cast<unsigned>(i));
        std::size_t resuming = chain.resuming;
        while (i > 0) {
            if (outcome.end >= bytes_.size()) {
                outcome = Outcome{bytes_.size(), false, true, 0};
                break;
            }
            if (!outcome.ok && resuming == 0) break;
            --i;
            const unsigned level = kTopLevel - static_cast<unsigned>(i);
            if (chain.link_resumes(i)) {
                --resuming;
                outcome = continuation(key(outcome.end, Kind::Dictionary), level);
            } else if (outcome.ok) {
                outcome = continuation(key(outcome.end, kind_of(chain.node(i))), level);
            }
        }
        return outcome;
    }

    // Reads the array element or dictionary value at `p` into the run; false
    // when the run stops there, at a container or a failed element.
    bool read_run_value(std::size_t& p, Run& r) {
        if (is_container_at(bytes_, p)) {
            r.stop = Stop::Container;
            return false;
        }
        r.read_any = true;
        if (!read_scalar(bytes_, p)) {
            r.stop = Stop::Failed;
            return false;
        }
        return true;
    }

    Run array_run(std::size_t pos) {
        if (auto found = array_runs_.find(pos); found != array_runs_.end()) return found->second;
        Run r;
        std::size_t p = pos;
        for (;;) {
            p = skip_space(bytes_, p);
            if (p >= bytes_.size()) {
                r.stop = Stop::End;
                break;
            }
            if (bytes_[p] == ']') {
                r.stop = Stop::Close;
                break;
            }
            if (!read_run_value(p, r)) break;
        }
        r.at = p;
        if (r.read_any) array_runs_.emplace(pos, r);
        return r;
    }

    // From a key position.
    Run dictionary_run(std::size_t pos) {
        if (auto found = dictionary_runs_.find(pos); found != dictionary_runs_.end()) {
            return found->second;
        }
        Run r;
        std::size_t p = pos;
        for (;;) {
            p = skip_space(bytes_, p);
            if (p >= bytes_.size()) {
                r.stop = Stop::End;
                break;
            }
            if (is_dictionary_end(bytes_, p)) {
                r.stop = Stop::Close;
                break;
            }
            if (bytes_[p] == '/') {
                cos::Lexer name{bytes_, p + 1};
                cos::read_token(name);
                p = skip_space(bytes_, name.pos);
                if (is_dictionary_end(bytes_, p)) continue;  // the key's value is Null
                if (!read_run_value(p, r)) break;
            } else {
                if (is_container_at(bytes_, p)) {
                    r.stop = Stop::KeyContainer;
                    break;
                }
                r.read_any = true;
                const std::size_t before = p;
                read_scalar(bytes_, p);
                if (p == before) ++p;
            }
        }
        r.at = p;
        if (r.read_any) dictionary_runs_.emplace(pos, r);
        return r;
    }

    // An array at depth 128: every element is refused without moving, so
    // the array skips a byte at a time up to the first "]".
    Outcome array_at_limit(std::size_t pos) {
        const std::size_t first = skip_space(bytes_, pos);
        const std::size_t stop =
            skip_to(array_skips_, pos, [&](std::size_t p) { return bytes_[p] == ']'; });
        Outcome out;
        out.limited = stop != first;
        out.height = out.limited ? 1 : 0;
        out.ok = stop < bytes_.size();
        out.end = out.ok ? stop + 1 : bytes_.size();
        return out;
    }

    // A dictionary at depth 128: bytes in key position are skipped one at a
    // time; a key followed by anything but ">>" fails on its value.
    Outcome dictionary_at_limit(std::size_t pos) {
        const std::size_t first = skip_space(bytes_, pos);
        const std::size_t stop = skip_to(dictionary_skips_, pos, [&](std::size_t p) {
            return bytes_[p] == '/' || is_dictionary_end(bytes_, p);
        });
        Outcome out;
        out.limited = stop != first;
        if (stop >= bytes_.size()) {
            out.end = bytes_.size();
        } else if (bytes_[stop] == '/') {
            cos::Lexer name{bytes_, stop + 1};
            cos::read_token(name);
            const std::size_t after = skip_space(bytes_, name.pos);
            if (is_dictionary_end(bytes_, after)) {
                out.ok = true;
                out.end = after + 2;
            } else {
                out.limited = true;  // the value is asked for past the limit
                out.end = after;
            }
        } else {
            out.ok = true;
            out.end = stop + 2;
        }
        out.height = out.limited ? 1 : 0;
        return out;
    }

    // From `pos`, skips white space and comments and then single bytes until
    // `is_stop` holds or the content ends (answered as its size). Every walk
    // records its answer at each place it passed, so later walks that reach
    // one of them stop there.
    template <class IsStop>
    std::size_t skip_to(std::vector<std::uint32_t>& memo, std::size_t pos, IsStop is_stop) {
        if (memo.empty()) memo.assign(bytes_.size() + 1, kUnset);
        std::vector<std::size_t>& passed = passed_;
        passed.clear();
        std::size_t p = pos;
        std::size_t answer = 0;
        for (;;) {
            if (memo[p] != kUnset) {
                answer = memo[p];
                break;
            }
            passed.push_back(p);
            const std::size_t q = skip_space(bytes_, p);
            if (q >= bytes_.size() || is_stop(q)) {
                answer = std::min(q, bytes_.size());
                break;
            }
            p = q + 1;
        }
        if (answer < kUnset) {
            for (const std::size_t visited : passed) {
                memo[visited] = static_cast<std::uint32_t>(answer);
            }
        }
        return answer;
    }

    static constexpr std::size_t kKeptChains = 4;

    std::span<const std::uint8_t> bytes_;
    std::unordered_map<Key, Entry> outcomes_;
    std::unordered_map<std::size_t, Run> array_runs_;
    std::unordered_map<std::size_t, Run> dictionary_runs_;
    std::vector<std::uint32_t> array_skips_;
    std::vector<std::uint32_t> dictionary_skips_;
    std::array<Chain, kKeptChains> chains_;
    std::uint64_t clock_ = 0;
    std::vector<std::size_t> passed_;  // scratch for skip_to
};

OperandReader::OperandReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

OperandReader::~OperandReader() = default;

OperandRead OperandReader::read(std::size_t pos) {
    OperandRead read;
    cos::Object object;
    if (read_into(pos, object, read.end)) read.object = std::move(object);
    return read;
}

bool OperandReader::read_into(std::size_t pos, cos::Object& out, std::size_t& end) {
    const std::size_t start = skip_space(bytes_, pos);
    const bool container = is_container_at(bytes_, start);
    const bool seen_before = container && memo_ && start < horizon_;
    if (seen_before && !memo_->top_level_reads(start, end)) return false;
    cos::Lexer lexer{bytes_, pos};
    const bool read = cos::parse_object_into(lexer, 0, out);
    end = lexer.pos;
    if (!read && container && !seen_before) {
        // Record what this attempt passed through for the attempts that follow.
        if (!memo_) memo_ = std::make_unique<Memo>(bytes_);
        std::size_t passed = 0;
        memo_->top_level_reads(start, passed);
        horizon_ = std::max(horizon_, lexer.pos);
    }
    return read;
}

}  // namespace ts::content
