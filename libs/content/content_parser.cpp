#include "content/content_parser.hpp"

#include <algorithm>
#include <memory>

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

class ContentParser {
  public:
    ContentParser(std::span<const std::uint8_t> bytes, std::span<const std::size_t> ends,
                  std::size_t budget)
        : bytes_(bytes), reader_(bytes), boundaries_(ends, result_.stream_flags), budget_(budget) {
        result_.stream_flags.resize(ends.size());
    }

    ParsedContent run() {
        // Content that is sure to outgrow the budget is refused before the
        // parse spends time and memory on it.
        if (least_parsed_size(bytes_, budget_) > budget_) return over_budget();
        std::size_t pos = 0;
        for (;;) {
            cos::Lexer lexer{bytes_, pos};
            cos::skip_whitespace(lexer);
            boundaries_.judge(bytes_, pos, lexer.pos);
            pos = lexer.pos;
            if (pos >= bytes_.size()) break;
            pos = step(pos);
            if (held_bytes() > budget_) return over_budget();
        }
        result_.skipped += operands_.size();
        return std::move(result_);
    }

  private:
    std::size_t step(std::size_t pos) {
        const std::uint8_t b = bytes_[pos];
        if (starts_object(b)) {
            OperandRead read = reader_.read(pos);
            if (read.object) {
                push(pos, std::move(*read.object));
                return read.end;
            }
            if (b == '(') {
                // A string that never ends takes the rest of the content with it.
                result_.skipped += bytes_.size() - pos;
                return bytes_.size();
            }
            ++result_.skipped;
            return pos + 1;
        }
        if (is_stray_delimiter(b)) {
            ++result_.skipped;
            return pos + 1;
        }
        cos::Lexer lexer{bytes_, pos};
        const std::string_view token = cos::read_token(lexer);
        if (token == "null") {
            push(pos, cos::Object::null());
        } else if (token == "true" || token == "false") {
            push(pos, cos::Object::boolean(token == "true"));
        } else if (token == "BI") {
            return inline_image(pos, lexer.pos);
        } else {
            Operation op;
            op.op = std::string(token);
            op.start = operands_.empty() ? pos : pending_start_;
            op.end = lexer.pos;
            // Slots the operand list grew but does not use count as well.
            operand_bytes_ += (operands_.capacity() - operands_.size()) * sizeof(cos::Object);
            op.operands = std::move(operands_);
            operands_.clear();
            if (op.op.size() > kShortString) operand_bytes_ += op.op.size();
            result_.operations.push_back(std::move(op));
        }
        return lexer.pos;
    }

    void push(std::size_t start, cos::Object object) {
        if (operands_.empty()) pending_start_ = start;
        operand_bytes_ += sizeof(cos::Object) + cos::estimated_size(object, nullptr);
        operands_.push_back(std::move(object));
    }

    // What the parsed form holds so far: the operation slots (grown ones
    // included) and every operand with what it owns.
    std::size_t held_bytes() const {
        return result_.operations.capacity() * sizeof(Operation) +
               operands_.capacity() * sizeof(cos::Object) + operand_bytes_;
    }

    ParsedContent over_budget() {
        ParsedContent failed;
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
        Operation op;
        op.op = "BI";
        operand_bytes_ += sizeof(InlineImage) + image.image.data.size() +
                          image.image.dictionary.entries.size() * sizeof(cos::DictEntry);
        op.inline_image = std::make_shared<const InlineImage>(std::move(image.image));
        op.start = start;
        op.end = image.end;
        result_.operations.push_back(std::move(op));
        return image.end;
    }

    std::span<const std::uint8_t> bytes_;
    OperandReader reader_;
    ParsedContent result_;
    CommentBoundaries boundaries_;
    std::vector<cos::Object> operands_;
    std::size_t pending_start_ = 0;
    std::size_t budget_;
    std::size_t operand_bytes_ = 0;
};

}  // namespace

ParsedContent parse_content(std::span<const std::uint8_t> bytes,
                            std::span<const std::size_t> stream_ends, std::size_t budget) {
    return ContentParser(bytes, stream_ends, budget).run();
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
