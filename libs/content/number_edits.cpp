#include "content/number_edits.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "content/content_parser.hpp"
#include "content/plain_operand.hpp"

namespace ts::content {

namespace {

bool all_numbers(std::span<const cos::Object> operands) {
    return std::ranges::all_of(operands, [](const cos::Object& operand) {
        return operand.kind() == cos::ObjectKind::Integer ||
               operand.kind() == cos::ObjectKind::Real;
    });
}

// Only white space and comments. What comes between two operations is read
// up to the next one, so damage there (a number cut short, a bracket that
// opens nothing) may have been read on into the operation an edit replaces,
// and read otherwise with the new text.
bool blank(std::span<const std::uint8_t> gap) {
    for (std::size_t p = 0; p < gap.size(); ++p) {
        if (gap[p] == '%') {
            while (p < gap.size() && gap[p] != '\n' && gap[p] != '\r') ++p;
        } else if (!is_white_byte(gap[p])) {
            return false;
        }
    }
    return true;
}

struct PlainOperation {
    std::size_t start = 0;  // of its first operand, or of the operator
    std::size_t end = 0;    // of the operator
    std::size_t operands = 0;
};

// `text` as one operation `op` of plain numbers only (white space around
// them, no comment, nothing else), read as the parser reads such numbers;
// their objects are appended to `operands` when given. None for any other
// text, which then goes to a full parse.
std::optional<PlainOperation> plain_operation(std::span<const std::uint8_t> text,
                                              std::string_view op,
                                              std::vector<cos::Object>* operands) {
    const auto after_white = [&](std::size_t p) {
        while (p < text.size() && is_white_byte(text[p])) ++p;
        return p;
    };
    PlainOperandReader reader(text);
    PlainOperation out;
    std::size_t p = after_white(0);
    out.start = p;
    while (p < text.size()) {
        const std::uint8_t b = text[p];
        if (plain_operand_detail::is_digit(b) || b == '-' || b == '.') {
            PlainOperand number;
            const std::size_t end = reader.read(p, number);
            if (end == 0 || (number.kind != PlainOperand::Kind::Integer &&
                             number.kind != PlainOperand::Kind::Real)) {
                return std::nullopt;
            }
            if (operands) append_plain_object(*operands, number, text);
            ++out.operands;
            p = after_white(end);
            continue;
        }
        std::size_t end = p;
        while (end < text.size() && is_regular_byte(text[end])) ++end;
        const std::string_view token(reinterpret_cast<const char*>(text.data()) + p, end - p);
        if (token.empty() || token != op || after_white(end) != text.size()) return std::nullopt;
        out.end = end;
        return out;
    }
    return std::nullopt;
}

}  // namespace

bool reparse_number_edits(ParsedContent& parsed, const JoinedContent& before,
                          std::span<const ContentEdit> edits) {
    if (parsed.error) return false;
    if (edits.empty()) return true;
    std::vector<Operation>& operations = parsed.operations;
    // The operation each edit replaces, found by its start.
    std::vector<std::size_t> replaced;
    replaced.reserve(edits.size());
    std::size_t previous_end = 0;
    for (const ContentEdit& edit : edits) {
        if (edit.start < previous_end || edit.end <= edit.start || edit.end > before.bytes.size())
            return false;
        previous_end = edit.end;
        const auto found = std::ranges::lower_bound(operations, edit.start, {}, &Operation::start);
        if (found == operations.end() || found->start != edit.start || found->end != edit.end ||
            found->inline_image || !all_numbers(found->operands)) {
            return false;
        }
        if (content_stream_at(before, edit.start) != content_stream_at(before, edit.end - 1))
            return false;
        const std::size_t index = static_cast<std::size_t>(found - operations.begin());
        const std::size_t gap_start = index == 0 ? 0 : operations[index - 1].end;
        if (!blank(std::span(before.bytes).subspan(gap_start, edit.start - gap_start)))
            return false;
        replaced.push_back(index);
    }

    // The old texts must hold nothing but their operation, else the edited
    // content would lose damage the old parse counted; the new ones give
    // the new operands.
    std::vector<PlainOperation> placed;
    std::vector<std::vector<cos::Object>> new_operands(edits.size());
    placed.reserve(edits.size());
    for (std::size_t k = 0; k < edits.size(); ++k) {
        const Operation& was = operations[replaced[k]];
        const auto old_text =
            std::span(before.bytes).subspan(edits[k].start, edits[k].end - edits[k].start);
        const auto old_read = plain_operation(old_text, was.op, nullptr);
        if (!old_read || old_read->start != 0 || old_read->end != old_text.size() ||
            old_read->operands != was.operands.size()) {
            return false;
        }
        new_operands[k].reserve(was.operands.size());
        const auto new_read = plain_operation(edits[k].replacement, was.op, &new_operands[k]);
        if (!new_read || new_read->operands != was.operands.size()) return false;
        placed.push_back(*new_read);
    }

    // Every check passed: the operations take their new operands and places.
    std::ptrdiff_t shift = 0;
    std::size_t k = 0;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        Operation& op = operations[i];
        if (k < edits.size() && i == replaced[k]) {
            const std::size_t at = edits[k].start + static_cast<std::size_t>(shift);
            op.start = at + placed[k].start;
            op.end = at + placed[k].end;
            op.operands = std::move(new_operands[k]);
            shift += static_cast<std::ptrdiff_t>(edits[k].replacement.size()) -
                     static_cast<std::ptrdiff_t>(edits[k].end - edits[k].start);
            ++k;
            continue;
        }
        op.start = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(op.start) + shift);
        op.end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(op.end) + shift);
    }
    return true;
}

}  // namespace ts::content
