/*
 * Decides from a page's content streams whether they balance, where an opener would go and which
 * wrapper pairs they hold. The streams are decoded into one buffer, parsed into operations and
 * walked by a state machine that follows saves, text objects, paths and marked content. Each
 * thread keeps its last list that needed no wrapping; when a new list begins with it, only the
 * added streams take that path, and their indices are then shifted to fit the whole list. Budget
 * and operation counts carry over from the kept list, so the limits apply to the whole list.
 */
#include "edit/content_wrapping.hpp"

#include <memory>
#include <optional>
#include <string_view>

#include "content/content_parser.hpp"
#include "cos/stream.hpp"
#include "edit/layer_marker.hpp"
#include "edit/wrapper_streams.hpp"

namespace ts::edit {
namespace {

// The decoded streams joined as join_with_spaces joins them; decoded while
// joining so that the content is held once. Wrapper streams keep their own
// bytes for the pair test.
struct DecodedContent {
    content::JoinedContent joined;
    std::vector<std::optional<cos::Bytes>> wrap_bytes;  // set for streams marked Wrap
};

// Gives nothing as soon as one entry is no stream, fails to decode or exceeds what is left of the
// budget.
std::optional<DecodedContent> decode_entries(const cos::Document& document,
                                             std::span<const cos::Object> entries,
                                             std::size_t budget) {
    DecodedContent out;
    out.wrap_bytes.reserve(entries.size());
    out.joined.stream_ends.reserve(entries.size());
    for (const cos::Object& entry : entries) {
        const cos::SharedObject object = cos::resolve_object(document, entry);
        const cos::Stream* stream = object->as_stream();
        if (!stream) return std::nullopt;
        cos::PdfResult<cos::Bytes> data = cos::decode_stream(*stream, budget);
        // Each stream costs its size plus one for the separator, so a size equal to the budget is
        // refused too and the subtraction can't wrap around. With 10 left, 9 bytes pass and leave
        // 0, after which even an empty stream fails.
        if (!data || data->size() >= budget) return std::nullopt;
        budget -= data->size() + 1;
        const bool wrap = cos::dict_get_name(stream->dict, "TSMark") == kWrapMark;
        out.joined.bytes.insert(out.joined.bytes.end(), data->begin(), data->end());
        out.joined.bytes.push_back(' ');
        out.joined.stream_ends.push_back(out.joined.bytes.size());
        // Moves the data out, so it must come after the bytes were copied into the joined buffer.
        out.wrap_bytes.push_back(wrap ? std::optional<cos::Bytes>(std::move(*data)) : std::nullopt);
    }
    return out;
}

bool is_opener(const std::optional<cos::Bytes>& bytes) {
    return bytes && std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()) ==
                        kWrapOpener;
}

bool closes_path(std::string_view op) {
    return op == "B" || op == "F" || op == "S" || op == "b" || op == "f" || op == "n" ||
           op == "s" || op == "B*" || op == "b*" || op == "f*";
}
// The clipping operators count as opening: they leave the path pending until a painting operator
// such as n ends it.
bool opens_path(std::string_view op) {
    return op == "W" || op == "c" || op == "h" || op == "l" || op == "m" || op == "v" ||
           op == "y" || op == "W*" || op == "re";
}

// Looks for the tag name from the end of the operands, so surplus leading ones do no harm. Without
// a name there, the operator opens no level.
bool names_marked_content(const content::Operation& operation) {
    const auto& operands = operation.operands;
    if (operation.op == "BDC") {
        return operands.size() >= 2 && operands[operands.size() - 2].as_name();
    }
    if (operation.op == "BMC") return !operands.empty() && operands.back().as_name();
    return false;
}

class Walk {
  public:
    Walk(const DecodedContent& content, const std::vector<content::StreamFlags>& flags)
        : content_(content), flags_(flags) {}

    WrapAnalysis run(std::span<const content::Operation> operations) {
        std::optional<std::size_t> previous_end;
        for (const content::Operation& operation : operations) {
            const std::size_t start = content::content_stream_at(content_.joined, operation.start);
            // The end lies one past the last byte and may already belong to the next stream, hence
            // the step back; an operation of no length uses its start.
            const std::size_t end = content::content_stream_at(
                content_.joined,
                operation.end > operation.start ? operation.end - 1 : operation.start);
            // Tested before the operation is stepped, so the state is that left by everything
            // ahead of it. Only the first operation beginning in a later stream can qualify, and
            // the last such stream wins: for "q Q", "q Q", "BT ET" the index goes 0, 1, 2.
            if (at_clean_point() && (!previous_end || start > *previous_end) &&
                !flags_[start].starts_in_comment) {
                insert_at_ = start;
            }
            step(operation, start);
            previous_end = end;
        }
        // After an error the stack no longer tells how many saves are open, so 0 is reported
        // instead of its size.
        if (in_text_ || path_open_ || error_ || !saves_.empty() || !marked_valid_) {
            return ContentUnbalanced{error_ ? 0 : saves_.size(), marked_depth_};
        }
        // The space that joins streams doesn't end a comment, so operators appended after such a
        // stream would be swallowed by it.
        const bool last_in_comment = !flags_.empty() && flags_.back().ends_in_comment;
        // Moves the pairs out, so a Walk is good for one run.
        return ContentAnalysed{drawn_ || last_in_comment || marked_depth_ > 0, insert_at_,
                               std::move(pairs_), marked_depth_};
    }

  private:
    bool at_clean_point() const {
        return saves_.empty() && marked_valid_ && marked_depth_ == 0 && !in_text_ && !path_open_ &&
               !drawn_;
    }

    void step(const content::Operation& operation, std::size_t start) {
        const std::string_view op = operation.op;
        // Counts state changes such as "1 g" as well as painting. The flag is never cleared, so no
        // later stream becomes an insertion point.
        if (op != "q" && op != "Q" && saves_.empty()) drawn_ = true;
        if (closes_path(op)) {
            path_open_ = false;
        } else if (opens_path(op)) {
            path_open_ = true;
        } else if (op == "q") {
            // The depth is checked before the push: 10,000 nested saves are accepted, one more is
            // an error.
            if (!operation.operands.empty() || saves_.size() >= kWrapMaxDepth) {
                error_ = true;
            } else {
                saves_.push_back(start);
            }
        } else if (op == "Q") {
            restore(operation, start);
        } else if (op == "BT") {
            if (in_text_) error_ = true;
            in_text_ = true;
        } else if (op == "ET") {
            if (!in_text_) error_ = true;
            in_text_ = false;
        } else if (names_marked_content(operation)) {
            if (!marked_valid_) return;
            if (marked_depth_ < kWrapMaxDepth) {
                ++marked_depth_;
            } else {
                // The zeroed depth is what the unbalanced result reports; from here on marked
                // content is no longer counted.
                marked_depth_ = 0;
                marked_valid_ = false;
            }
        } else if (op == "EMC") {
            // A surplus EMC is ignored and doesn't make the content unbalanced.
            if (marked_valid_ && marked_depth_ > 0) --marked_depth_;
        }
    }

    void restore(const content::Operation& operation, std::size_t start) {
        if (!operation.operands.empty() || saves_.empty()) {
            error_ = true;
            return;
        }
        // The saved index names the stream holding the matching q. A pair needs both streams to be
        // marked and to hold wrapper text, so a page's own q and Q are never taken for one.
        const std::size_t opener = saves_.back();
        saves_.pop_back();
        const auto& wrap = content_.wrap_bytes;
        if (is_opener(wrap[opener]) && wrap[start] && is_wrap_closer(*wrap[start])) {
            pairs_.emplace_back(opener, start);
        }
    }

    // Held by reference, so the decoded content and the flags must outlive the walk.
    const DecodedContent& content_;
    const std::vector<content::StreamFlags>& flags_;
    // The stream index of each q still open, innermost last.
    std::vector<std::size_t> saves_;
    std::size_t marked_depth_ = 0;
    bool marked_valid_ = true;
    bool in_text_ = false;
    bool path_open_ = false;
    bool error_ = false;
    bool drawn_ = false;
    std::size_t insert_at_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> pairs_;
};

// The last list this thread read as balanced with nothing to wrap, held by
// the identity of its stream objects (stored objects never change, and a
// weak hold can't be mistaken for a later object at the same address). A
// list that begins with the very same streams starts from this point, so
// appending layer after layer to one page reads only the new streams
// instead of the whole page each time.
struct CleanStart {
    // Runs parallel to `objects`: the same index describes the same stream.
    std::vector<cos::Reference> references;
    std::vector<std::weak_ptr<const cos::Object>> objects;
    ContentAnalysed analysis;
    std::size_t decoded = 0;  // charged to the decode budget, separators included
    std::size_t operations = 0;
};

// One list per thread, so no locking is needed; remembering another list replaces it.
thread_local CleanStart clean_start;

// All or nothing: gives the length of the remembered list when every one of its streams matches,
// else 0. A list shorter than the remembered one is read from its beginning.
std::size_t known_streams(const cos::Document& document, std::span<const cos::Object> entries) {
    const CleanStart& known = clean_start;
    if (known.references.empty() || known.references.size() > entries.size()) return 0;
    for (std::size_t i = 0; i < known.references.size(); ++i) {
        const cos::Reference* reference = entries[i].as_ref();
        if (!reference || *reference != known.references[i]) return 0;
        // The reference alone isn't enough, as another object may have been stored under the same
        // number since.
        if (cos::get_object(document, reference->number) != known.objects[i].lock()) return 0;
    }
    return known.references.size();
}

// Keeps `entries` as the new clean start; its first `known` streams are
// already held.
void remember_clean(const cos::Document& document, std::span<const cos::Object> entries,
                    std::size_t known, ContentAnalysed analysis, std::size_t decoded,
                    std::size_t operations) {
    CleanStart& start = clean_start;
    // `known` is 0 or the full remembered length, so this either empties the lists or keeps them
    // whole.
    start.references.resize(known);
    start.objects.resize(known);
    for (const cos::Object& entry : entries.subspan(known)) {
        const cos::Reference* reference = entry.as_ref();
        if (!reference) {
            // A direct object has no reference to recognise it by later, so the whole record is
            // dropped, not left half filled.
            start = CleanStart{};
            return;
        }
        start.references.push_back(*reference);
        start.objects.push_back(cos::get_object(document, reference->number));
    }
    start.analysis = std::move(analysis);
    start.decoded = decoded;
    start.operations = operations;
}

// The analysis of the streams after the clean start, in indices of the whole
// list. The start leaves nothing open, not even a comment, so the streams
// after it parse and walk as they would after it.
void place_after_start(ContentAnalysed& rest, const CleanStart& start, std::size_t known,
                       bool rest_has_operations) {
    // Without operations the walk never set an index and its 0 means nothing, so the start's own
    // answer stands.
    rest.insert_at = rest_has_operations ? rest.insert_at + known : start.analysis.insert_at;
    std::vector<std::pair<std::size_t, std::size_t>> pairs = start.analysis.wrapper_pairs;
    for (const auto& [opener, closer] : rest.wrapper_pairs) {
        // After a start of 4 streams holding the pair (1, 3), an added pair (0, 2) becomes (4, 6).
        pairs.emplace_back(opener + known, closer + known);
    }
    rest.wrapper_pairs = std::move(pairs);
}

}  // namespace

WrapAnalysis analyse_content_wrapping(const cos::Document& document,
                                      std::span<const cos::Object> entries) {
    if (entries.size() > kWrapMaxStreams) return ContentUnbalanced{};
    const std::size_t known = known_streams(document, entries);
    // What the remembered streams cost is taken off the budget and added to the operation count,
    // so a list grown step by step meets the same limits as one read at once.
    const std::size_t decoded_before = known ? clean_start.decoded : 0;
    const std::size_t operations_before = known ? clean_start.operations : 0;
    std::optional<DecodedContent> decoded =
        decode_entries(document, entries.subspan(known), kWrapDecodeBudget - decoded_before);
    if (!decoded) return ContentUnbalanced{};
    if (entries.empty()) return ContentAnalysed{};
    content::ParsedContent parsed =
        content::parse_content(decoded->joined.bytes, decoded->joined.stream_ends);
    const std::size_t operations = operations_before + parsed.operations.size();
    // Skipped content counts as unreadable, since a q or Q could be lost in it.
    if (parsed.error || parsed.skipped > 0 || operations > kWrapMaxOperations) {
        return ContentUnbalanced{};
    }
    const std::vector<content::StreamFlags> flags =
        content::content_stream_flags(decoded->joined, parsed);
    WrapAnalysis analysis = Walk(*decoded, flags).run(parsed.operations);
    if (auto* analysed = std::get_if<ContentAnalysed>(&analysis)) {
        // Must run before the list is remembered, which overwrites the start it reads from and
        // stores indices of the whole list.
        if (known) place_after_start(*analysed, clean_start, known, !parsed.operations.empty());
        // A list that needs wrapping isn't kept, because the walk of later streams assumes that
        // nothing is open or drawn before them. The earlier start then stays in place.
        if (!analysed->needs_wrap) {
            remember_clean(document, entries, known, *analysed,
                           decoded_before + decoded->joined.bytes.size(), operations);
        }
    }
    return analysis;
}

}  // namespace ts::edit
