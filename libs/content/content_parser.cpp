#include "content/content_parser.hpp"

#include <algorithm>
#include <bit>
#include <memory>

#include "content/content_scan.hpp"
#include "content/least_parsed_size.hpp"
#include "content/operand_reader.hpp"
#include "cos/object_cache.hpp"
#include "cos/parser.hpp"

namespace ts::content {

namespace {

bool starts_object(std::uint8_t b) {
    return b == '(' || b == '+' || b == '-' || b == '.' || b == '/' || b == '<' || b == '[' ||
           (b >= '0' && b <= '9');
}

bool is_white(std::uint8_t b) {
    return b == ' ' || b == '\n' || b == '\r' || b == '\t' || b == '\f' || b == '\0';
}

// The operand list is kept for the next operation up to this many slots.
constexpr std::size_t kWarmOperands = 64;

// The operation list is first sized for one operation per this many bytes
// of content, and for at most this many operations.
constexpr std::size_t kBytesPerReservedOperation = 6;
constexpr std::size_t kMostReservedOperations = std::size_t{1} << 18;

// Operators up to this long are held inside their std::string.
constexpr std::size_t kShortString = 15;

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

// Where the parse hands each operation; it may move the operands away.
class OperationSink {
  public:
    virtual ~OperationSink() = default;
    // False stops the parse.
    virtual bool take(std::string_view op, std::vector<cos::Object>& operands,
                      std::shared_ptr<const InlineImage> image, std::size_t start,
                      std::size_t end) = 0;
};

// The budget is charged for the parsed form as parse_content lists it:
// every operand with what it owns, and the operation list and each operand
// list as lists grown one item at a time hold them (their slots doubling).
// The charge is the same whether the sink keeps the operations or not.
class ContentParser {
  public:
    ContentParser(std::span<const std::uint8_t> bytes, std::span<const std::size_t> ends,
                  std::size_t budget, OperationSink& sink)
        : bytes_(bytes),
          reader_(bytes),
          boundaries_(ends, result_.stream_flags),
          budget_(budget),
          sink_(sink) {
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
        while (p < bytes_.size() && is_white(bytes_[p])) ++p;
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
        cos::Lexer lexer{bytes_, pos};
        const std::string_view token = cos::read_token(lexer);
        if (token == "null") {
            charge(add_operand(pos));
        } else if (token == "true" || token == "false") {
            charge(add_operand(pos) = cos::Object::boolean(token == "true"));
        } else if (token == "BI") {
            return inline_image(pos, lexer.pos);
        } else {
            const std::size_t start = operands_.empty() ? pos : pending_start_;
            // Slots the operand list grew but does not use count as well.
            operand_bytes_ += (pending_slots_ - operands_.size()) * sizeof(cos::Object);
            pending_slots_ = 0;
            if (token.size() > kShortString) operand_bytes_ += token.size();
            ++operations_;
            stopped_ = !sink_.take(token, operands_, nullptr, start, lexer.pos);
            clear_operands();
        }
        return lexer.pos;
    }

    std::size_t operand(std::size_t pos, std::uint8_t b) {
        if (b == '[' || b == '<') {
            // Containers (and hex strings beside them) go through the reader,
            // which keeps damaged ones cheap to read again.
            OperandRead read = reader_.read(pos);
            if (read.object) {
                charge(add_operand(pos) = std::move(*read.object));
                return read.end;
            }
        } else {
            // Any other object is read in place; the reader would give the same.
            cos::Lexer lexer{bytes_, pos};
            const std::size_t slots = pending_slots_;
            if (cos::parse_object_into(lexer, 0, add_operand(pos))) {
                charge(operands_.back());
                return lexer.pos;
            }
            operands_.pop_back();
            pending_slots_ = slots;
            if (b == '(') {
                // A string that never ends takes the rest of the content with it.
                result_.skipped += bytes_.size() - pos;
                return bytes_.size();
            }
        }
        ++result_.skipped;
        return pos + 1;
    }

    // A list grown long is let go rather than kept for the operations after.
    void clear_operands() {
        operands_.clear();
        if (operands_.capacity() > 2 * kWarmOperands) operands_ = {};
    }

    cos::Object& add_operand(std::size_t start) {
        if (operands_.empty()) pending_start_ = start;
        if (operands_.size() == pending_slots_)
            pending_slots_ = std::max<std::size_t>(1, 2 * pending_slots_);
        return operands_.emplace_back();
    }

    void charge(const cos::Object& operand) {
        operand_bytes_ += sizeof(cos::Object);
        // Null, booleans, numbers and references own nothing.
        const cos::ObjectKind kind = operand.kind();
        if (kind != cos::ObjectKind::Null && kind != cos::ObjectKind::Boolean &&
            kind != cos::ObjectKind::Integer && kind != cos::ObjectKind::Real &&
            kind != cos::ObjectKind::Reference)
            operand_bytes_ += cos::estimated_size(operand, nullptr);
    }

    // What the parsed form holds so far: the operation slots (grown ones
    // included) and every operand with what it owns.
    std::size_t held_bytes() const {
        const std::size_t slots = operations_ == 0 ? 0 : std::bit_ceil(operations_);
        return slots * sizeof(Operation) + pending_slots_ * sizeof(cos::Object) + operand_bytes_;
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
        clear_operands();
        auto read = parse_inline_image(reader_, bytes_, after_bi);
        if (auto* failure = std::get_if<InlineImageFailure>(&read)) {
            result_.skipped += failure->resume > bi ? failure->resume - bi : 0;
            return failure->resume;
        }
        auto& image = std::get<InlineImageRead>(read);
        operand_bytes_ += sizeof(InlineImage) + image.image.data.size() +
                          image.image.dictionary.entries.size() * sizeof(cos::DictEntry);
        ++operations_;
        stopped_ = !sink_.take("BI", operands_,
                               std::make_shared<const InlineImage>(std::move(image.image)), start,
                               image.end);
        return image.end;
    }

    std::span<const std::uint8_t> bytes_;
    OperandReader reader_;
    ContentScan result_;
    CommentBoundaries boundaries_;
    std::size_t budget_;
    OperationSink& sink_;
    // The operands read since the last operator; kept warm between operations.
    std::vector<cos::Object> operands_;
    std::size_t pending_start_ = 0;
    std::size_t pending_slots_ = 0;  // what a list grown for the pending operands would hold
    std::size_t operations_ = 0;
    std::size_t operand_bytes_ = 0;
    bool stopped_ = false;
};

// Lists the operations, each with an operand list of its own, while `check`
// (when given) lets it.
class OperationList final : public OperationSink {
  public:
    OperationList(const OperationVisitor* check, std::size_t reserve)
        : check_(check), reserve_(reserve) {}

    bool take(std::string_view op, std::vector<cos::Object>& operands,
              std::shared_ptr<const InlineImage> image, std::size_t start,
              std::size_t end) override {
        if (check_ && !(*check_)(OperationView{op, operands, image.get(), start, end}))
            return false;
        // Reserved at the first operation: content the quick count refuses
        // never gets here.
        if (operations.capacity() == 0) operations.reserve(reserve_);
        Operation& operation = operations.emplace_back();
        operation.op = op;
        // Short lists are copied at their size, which keeps the parse's list
        // warm; a long one moves over whole rather than be held twice.
        if (operands.size() > kWarmOperands)
            operation.operands = std::move(operands);
        else
            operation.operands.assign(std::make_move_iterator(operands.begin()),
                                      std::make_move_iterator(operands.end()));
        operation.inline_image = std::move(image);
        operation.start = start;
        operation.end = end;
        return true;
    }

    std::vector<Operation> operations;

  private:
    const OperationVisitor* check_;
    std::size_t reserve_;
};

class OperationVisits final : public OperationSink {
  public:
    explicit OperationVisits(const OperationVisitor& visit) : visit_(visit) {}

    bool take(std::string_view op, std::vector<cos::Object>& operands,
              std::shared_ptr<const InlineImage> image, std::size_t start,
              std::size_t end) override {
        return visit_(OperationView{op, operands, image.get(), start, end});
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
