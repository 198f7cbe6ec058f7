#include "content/content_parser.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <string>

#include "content/content_scan.hpp"
#include "content/least_parsed_size.hpp"
#include "content/operand_reader.hpp"
#include "content/plain_operand.hpp"
#include "cos/object_cache.hpp"
#include "cos/parser.hpp"

namespace ts::content {

namespace {

bool starts_object(std::uint8_t b) {
    return b == '(' || b == '+' || b == '-' || b == '.' || b == '/' || b == '<' || b == '[' ||
           (b >= '0' && b <= '9');
}

// Up to this many operands are held as read; a list of them as objects is
// kept for the next operation up to twice as many slots.
constexpr std::size_t kWarmOperands = 64;

// The operation list is first sized for one operation per this many bytes
// of content, and for at most this many operations.
constexpr std::size_t kBytesPerReservedOperation = 6;
constexpr std::size_t kMostReservedOperations = std::size_t{1} << 18;

bool is_stray_delimiter(std::uint8_t b) {
    return b == ')' || b == '>' || b == ']' || b == '{' || b == '}';
}

// Sets the flags of the separators that the comments in [begin, end) run over.
class CommentBoundaries {
  public:
    CommentBoundaries(std::span<const std::size_t> ends, std::vector<StreamFlags>& flags)
        : ends_(ends), flags_(flags) {}

    void judge(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end) {
        for (std::size_t p = begin; p < end && cursor_ < ends_.size(); ++p) {
            if (bytes[p] != '%') continue;
            const std::size_t comment_start = p;
            while (p < end && bytes[p] != '\n' && bytes[p] != '\r') ++p;
            judge_comment(comment_start, p);
        }
    }

  private:
    void judge_comment(std::size_t start, std::size_t end) {
        while (cursor_ < ends_.size()) {
            const std::size_t separator = ends_[cursor_] == 0 ? 0 : ends_[cursor_] - 1;
            if (separator >= end) return;
            if (separator >= start) {
                flags_[cursor_].ends_in_comment = true;
                if (cursor_ + 1 < flags_.size()) flags_[cursor_ + 1].starts_in_comment = true;
            }
            ++cursor_;
        }
    }

    std::span<const std::size_t> ends_;
    std::vector<StreamFlags>& flags_;
    std::size_t cursor_ = 0;
};

// The operands read since the last operator. While they are few and all
// plain (numbers, names without escapes, keywords) they are held as read,
// and each becomes an object only in the list it ends up in; any other
// operand, or a long run, turns them into objects held here.
class PendingOperands {
  public:
    explicit PendingOperands(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Where the next plain operand is read to, or nothing when it has to be
    // an object; add_plain() keeps what was read there.
    PlainOperand* plain_slot() { return as_objects_ || count_ == plain_.size() ? nullptr : &plain_[count_]; }
    void add_plain() { ++count_; }

    // The slot for an operand read as an object.
    cos::Object& add_object() {
        cos::Object& slot = objects().emplace_back();
        ++count_;
        return slot;
    }
    cos::Object& last_object() { return objects_.back(); }
    void drop_last_object() {
        --count_;
        objects_.pop_back();
    }
    void add_object(const PlainOperand& operand) {
        append_plain_object(objects(), operand, bytes_);
        ++count_;
    }

    // The operands as objects, held here.
    std::vector<cos::Object>& objects() {
        if (!as_objects_) {
            objects_.reserve(count_ + 1);
            for (std::size_t i = 0; i < count_; ++i) append_plain_object(objects_, plain_[i], bytes_);
            as_objects_ = true;
        }
        return objects_;
    }

    // The operands moved into `out`, an empty list of their own, sized to them.
    void take(std::vector<cos::Object>& out) {
        if (!as_objects_) {
            out.reserve(count_);
            for (std::size_t i = 0; i < count_; ++i) append_plain_object(out, plain_[i], bytes_);
        } else if (objects_.size() > kWarmOperands) {
            // A long list moves over whole rather than be held twice.
            out = std::move(objects_);
        } else {
            out.assign(std::make_move_iterator(objects_.begin()),
                       std::make_move_iterator(objects_.end()));
        }
    }

    // A list grown long is let go rather than kept for the operations after.
    void clear() {
        count_ = 0;
        if (!as_objects_) return;
        as_objects_ = false;
        objects_.clear();
        if (objects_.capacity() > 2 * kWarmOperands) objects_ = {};
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t count_ = 0;
    bool as_objects_ = false;  // then every pending operand is in `objects_`
    std::array<PlainOperand, kWarmOperands> plain_;
    std::vector<cos::Object> objects_;
};

// The budget is charged for the parsed form as parse_content lists it:
// every operand with what it owns, and the operation list and each operand
// list as lists grown one item at a time hold them (their slots doubling).
// The charge is the same whether the sink keeps the operations or not.
//
// The sink takes each operation with take(op, operands, start, end) or, for
// an inline image, take_image(operands, image, start, end); either may take
// the operands away, and answers false to stop the parse.
template <class Sink>
class ContentParser {
  public:
    ContentParser(std::span<const std::uint8_t> bytes, std::span<const std::size_t> ends,
                  std::size_t budget, Sink& sink)
        : bytes_(bytes),
          reader_(bytes),
          plain_reader_(bytes),
          boundaries_(ends, result_.stream_flags),
          budget_(budget),
          sink_(sink),
          operands_(bytes) {
        result_.stream_flags.resize(ends.size());
    }

    // With `count_first`, content that is sure to outgrow the budget is
    // refused before the parse spends time and memory on it.
    ContentScan run(bool count_first) {
        if (count_first && may_outgrow_count() && least_parsed_size(bytes_, budget_) > budget_)
            return over_budget();
        std::size_t pos = 0;
        while (!stopped_) {
            pos = after_blanks(pos);
            if (pos >= bytes_.size()) break;
            pos = step(pos);
            if (held_bytes() > budget_) return over_budget();
        }
        result_.skipped += operands_.size();
        return std::move(result_);
    }

  private:
    // The quick count gives at most one operand and one operation slot per
    // byte (every operand takes a byte, two operators take a byte between
    // them, and the slots are fewer than twice the operators), so content
    // too short to pass the budget that way never needs it.
    bool may_outgrow_count() const {
        return bytes_.size() > budget_ / (sizeof(cos::Object) + sizeof(Operation));
    }

    // Past white space and comments; plain white space is passed here, and
    // only a comment needs the lexer and the stream-boundary check.
    std::size_t after_blanks(std::size_t pos) {
        std::size_t p = pos;
        while (p < bytes_.size() && is_white_byte(bytes_[p])) ++p;
        if (p >= bytes_.size() || bytes_[p] != '%') return p;
        cos::Lexer lexer{bytes_, p};
        cos::skip_whitespace(lexer);
        boundaries_.judge(bytes_, p, lexer.pos);
        return lexer.pos;
    }

    std::size_t step(std::size_t pos) {
        const std::uint8_t b = bytes_[pos];
        if (starts_object(b)) return operand(pos, b);
        if (is_stray_delimiter(b)) {
            ++result_.skipped;
            return pos + 1;
        }
        // Every delimiter is taken above: this is a keyword or an operator.
        std::size_t end = pos;
        while (end < bytes_.size() && is_regular_byte(bytes_[end])) ++end;
        const std::string_view token(reinterpret_cast<const char*>(bytes_.data()) + pos,
                                     end - pos);
        if (token == "null") {
            add_keyword(pos, PlainOperand{});
        } else if (token == "true" || token == "false") {
            add_keyword(pos, PlainOperand{.kind = PlainOperand::Kind::Boolean,
                                          .boolean = token == "true"});
        } else if (token == "BI") {
            return inline_image(pos, end);
        } else {
            const std::size_t start = operands_.empty() ? pos : pending_start_;
            // The slots the operand list grew stay charged, but for those the
            // operands fill: they are charged with the operands themselves.
            held_ -= operands_.size() * sizeof(cos::Object);
            pending_slots_ = 0;
            if (token.size() > kShortString) held_ += token.size();
            count_operation();
            stopped_ = !sink_.take(token, operands_, start, end);
            operands_.clear();
        }
        return end;
    }

    std::size_t operand(std::size_t pos, std::uint8_t b) {
        if (b == '[' || b == '<') {
            // Containers (and hex strings beside them) go through the reader,
            // which keeps damaged ones cheap to read again.
            const std::size_t slots = pending_slots_;
            count_operand(pos);
            std::size_t end = 0;
            if (reader_.read_into(pos, operands_.add_object(), end)) {
                charge(operands_.last_object());
                return end;
            }
            operands_.drop_last_object();
            unslot(slots);
        } else {
            PlainOperand* const slot = operands_.plain_slot();
            PlainOperand& plain = slot ? *slot : spare_;
            if (const std::size_t end = plain_reader_.read(pos, plain)) {
                add_plain(pos, plain, slot != nullptr);
                return end;
            }
            // Any other object is read in place; the reader would give the same.
            cos::Lexer lexer{bytes_, pos};
            const std::size_t slots = pending_slots_;
            count_operand(pos);
            if (cos::parse_object_into(lexer, 0, operands_.add_object())) {
                charge(operands_.last_object());
                return lexer.pos;
            }
            operands_.drop_last_object();
            unslot(slots);
            if (b == '(') {
                // A string that never ends takes the rest of the content with it.
                result_.skipped += bytes_.size() - pos;
                return bytes_.size();
            }
        }
        ++result_.skipped;
        return pos + 1;
    }

    // Counts an operand about to be added at `start`.
    void count_operand(std::size_t start) {
        if (operands_.empty()) pending_start_ = start;
        if (operands_.size() == pending_slots_) {
            const std::size_t grown = std::max<std::size_t>(1, 2 * pending_slots_);
            held_ += (grown - pending_slots_) * sizeof(cos::Object);
            pending_slots_ = grown;
        }
    }

    // Back to the slots before an operand that failed.
    void unslot(std::size_t slots) {
        held_ -= (pending_slots_ - slots) * sizeof(cos::Object);
        pending_slots_ = slots;
    }

    // Adds the plain operand read at `start`: already in its slot when
    // `in_slot`, else made an object.
    void add_plain(std::size_t start, const PlainOperand& operand, bool in_slot) {
        count_operand(start);
        // Null, booleans and numbers own nothing.
        held_ += sizeof(cos::Object);
        if (operand.kind == PlainOperand::Kind::Name) held_ += operand.name_size;
        if (in_slot) {
            operands_.add_plain();
        } else {
            operands_.add_object(operand);
        }
    }

    // Adds a keyword operand read at `start`.
    void add_keyword(std::size_t start, const PlainOperand& operand) {
        PlainOperand* const slot = operands_.plain_slot();
        if (slot) *slot = operand;
        add_plain(start, operand, slot != nullptr);
    }

    void charge(const cos::Object& operand) {
        held_ += sizeof(cos::Object);
        // Null, booleans, numbers and references own nothing.
        const cos::ObjectKind kind = operand.kind();
        if (kind != cos::ObjectKind::Null && kind != cos::ObjectKind::Boolean &&
            kind != cos::ObjectKind::Integer && kind != cos::ObjectKind::Real &&
            kind != cos::ObjectKind::Reference)
            held_ += cos::estimated_size(operand, nullptr);
    }

    // What the parsed form holds so far: the operation slots (grown ones
    // included) and every operand with what it owns.
    std::size_t held_bytes() const { return held_; }

    // The operation list's slots double as it grows.
    void count_operation() {
        ++operations_;
        const std::size_t slot_bytes = std::bit_ceil(operations_) * sizeof(Operation);
        held_ += slot_bytes - slot_bytes_;
        slot_bytes_ = slot_bytes;
    }

    ContentScan over_budget() {
        ContentScan failed;
        failed.stream_flags.resize(result_.stream_flags.size());
        failed.skipped = bytes_.size();
        failed.error = ContentError::too_large(budget_);
        return failed;
    }

    std::size_t inline_image(std::size_t bi, std::size_t after_bi) {
        const std::size_t start = operands_.empty() ? bi : pending_start_;
        // Operands written before "BI" belong to no operation and are dropped.
        operands_.clear();
        auto read = parse_inline_image(reader_, bytes_, after_bi);
        if (auto* failure = std::get_if<InlineImageFailure>(&read)) {
            result_.skipped += failure->resume > bi ? failure->resume - bi : 0;
            return failure->resume;
        }
        auto& image = std::get<InlineImageRead>(read);
        held_ += sizeof(InlineImage) + image.image.data.size() +
                          image.image.dictionary.entries.size() * sizeof(cos::DictEntry);
        count_operation();
        stopped_ = !sink_.take_image(
            operands_, std::make_shared<const InlineImage>(std::move(image.image)), start,
            image.end);
        return image.end;
    }

    std::span<const std::uint8_t> bytes_;
    OperandReader reader_;
    PlainOperandReader plain_reader_;
    ContentScan result_;
    CommentBoundaries boundaries_;
    std::size_t budget_;
    Sink& sink_;
    PendingOperands operands_;
    PlainOperand spare_;  // where a plain operand is read that cannot be held as read
    std::size_t pending_start_ = 0;
    std::size_t pending_slots_ = 0;  // what a list grown for the pending operands would hold
    std::size_t operations_ = 0;
    std::size_t slot_bytes_ = 0;  // what the operation list's slots hold
    // held_bytes(): the slots above, the pending slots, and every operand
    // with what it owns.
    std::size_t held_ = 0;
    bool stopped_ = false;
};

// Lists the operations, each with an operand list of its own, while `check`
// (when given) lets it.
class OperationList {
  public:
    OperationList(const OperationVisitor* check, std::size_t reserve)
        : check_(check), reserve_(reserve) {}

    bool take(std::string_view op, PendingOperands& pending, std::size_t start, std::size_t end) {
        if (check_) return take_checked(op, pending, nullptr, start, end);
        Operation& operation = add(op, start, end);
        pending.take(operation.operands);
        return true;
    }

    bool take_image(PendingOperands& pending, std::shared_ptr<const InlineImage>&& image,
                    std::size_t start, std::size_t end) {
        if (check_) return take_checked("BI", pending, std::move(image), start, end);
        Operation& operation = add("BI", start, end);
        pending.take(operation.operands);
        operation.inline_image = std::move(image);
        return true;
    }

    std::vector<Operation> operations;

  private:
    Operation& add(std::string_view op, std::size_t start, std::size_t end) {
        // Reserved at the first operation: content the quick count refuses
        // never gets here.
        if (operations.capacity() == 0) operations.reserve(reserve_);
        Operation& operation = operations.emplace_back();
        assign_bytes(operation.op, op);
        operation.start = start;
        operation.end = end;
        return operation;
    }

    bool take_checked(std::string_view op, PendingOperands& pending,
                      std::shared_ptr<const InlineImage>&& image, std::size_t start,
                      std::size_t end) {
        std::vector<cos::Object> operands;
        pending.take(operands);
        if (!(*check_)(OperationView{op, operands, image.get(), start, end})) return false;
        Operation& operation = add(op, start, end);
        operation.operands = std::move(operands);
        operation.inline_image = std::move(image);
        return true;
    }

    const OperationVisitor* check_;
    std::size_t reserve_;
};

class OperationVisits {
  public:
    explicit OperationVisits(const OperationVisitor& visit) : visit_(visit) {}

    bool take(std::string_view op, PendingOperands& pending, std::size_t start, std::size_t end) {
        return visit_(OperationView{op, pending.objects(), nullptr, start, end});
    }

    bool take_image(PendingOperands& pending, std::shared_ptr<const InlineImage>&& image,
                    std::size_t start, std::size_t end) {
        return visit_(OperationView{"BI", pending.objects(), image.get(), start, end});
    }

  private:
    const OperationVisitor& visit_;
};

ParsedContent list_operations(std::span<const std::uint8_t> bytes,
                              std::span<const std::size_t> stream_ends, std::size_t budget,
                              const OperationVisitor* check) {
    // Room for dense content (an operator every few bytes), so that the
    // list is rarely moved as it grows, within what the budget lets the
    // list hold.
    OperationList list(check, std::min({bytes.size() / kBytesPerReservedOperation,
                                        kMostReservedOperations,
                                        budget / (2 * sizeof(Operation))}));
    ContentScan scan = ContentParser(bytes, stream_ends, budget, list).run(true);
    ParsedContent out;
    if (!scan.error) out.operations = std::move(list.operations);
    out.stream_flags = std::move(scan.stream_flags);
    out.skipped = scan.skipped;
    out.error = std::move(scan.error);
    return out;
}

}  // namespace

ParsedContent parse_content(std::span<const std::uint8_t> bytes,
                            std::span<const std::size_t> stream_ends, std::size_t budget) {
    return list_operations(bytes, stream_ends, budget, nullptr);
}

ParsedContent parse_content_checked(std::span<const std::uint8_t> bytes,
                                    std::span<const std::size_t> stream_ends,
                                    const OperationVisitor& check, std::size_t budget) {
    return list_operations(bytes, stream_ends, budget, &check);
}

// Nothing is held, so the parse's quick count, which only refuses content
// early, is left out: the scan stops where the charge passes the budget.
ContentScan scan_content(std::span<const std::uint8_t> bytes,
                         std::span<const std::size_t> stream_ends, const OperationVisitor& visit,
                         std::size_t budget) {
    OperationVisits visits(visit);
    return ContentParser(bytes, stream_ends, budget, visits).run(false);
}

std::vector<StreamFlags> content_stream_flags(const JoinedContent& joined,
                                              const ParsedContent& parsed) {
    std::vector<StreamFlags> flags = parsed.stream_flags;
    if (flags.size() < joined.stream_ends.size()) flags.resize(joined.stream_ends.size());
    return flags;
}

std::size_t content_stream_at(const JoinedContent& joined, std::size_t offset) {
    const auto& ends = joined.stream_ends;
    if (ends.empty()) return 0;
    const auto at_or_below =
        static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), offset) - ends.begin());
    return std::min(at_or_below, ends.size() - 1);
}

}  // namespace ts::content
