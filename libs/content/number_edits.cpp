#include "content/number_edits.hpp"

#include <algorithm>
#include <cstdint>

#include "content/content_parser.hpp"
#include "content/content_scan.hpp"
#include "cos/parser.hpp"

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
        } else if (!cos::is_pdf_whitespace(gap[p])) {
            return false;
        }
    }
    return true;
}

// The edits' old and new texts, each followed by a space, parsed in one go:
// a text read alone is read as it is in place, because every operation
// starts with no operands pending and its operator ends where the content
// goes on with white space or a delimiter.
struct Fragments {
    cos::Bytes bytes;
    std::vector<std::size_t> offsets;
};

template <typename TextOf>
Fragments fragments(std::span<const ContentEdit> edits, TextOf text_of) {
    Fragments out;
    for (const ContentEdit& edit : edits) {
        out.offsets.push_back(out.bytes.size());
        const std::span<const std::uint8_t> text = text_of(edit);
        out.bytes.insert(out.bytes.end(), text.begin(), text.end());
        out.bytes.push_back(' ');
    }
    return out;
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
        // A comment in the new text could run on over the content after it.
        if (!blank(std::span(before.bytes).subspan(gap_start, edit.start - gap_start)) ||
            std::ranges::find(edit.replacement, '%') != edit.replacement.end()) {
            return false;
        }
        replaced.push_back(index);
    }

    // The old texts must hold nothing but their operation, else the edited
    // content would lose damage the old parse counted.
    const Fragments old_fragments = fragments(edits, [&](const ContentEdit& edit) {
        return std::span(before.bytes).subspan(edit.start, edit.end - edit.start);
    });
    std::size_t seen = 0;
    bool whole = true;
    const std::size_t old_end = old_fragments.bytes.size();
    const ContentScan old_scan =
        scan_content(old_fragments.bytes, std::span(&old_end, 1), [&](const OperationView& op) {
            const std::size_t k = seen++;
            whole = k < edits.size() && op.start == old_fragments.offsets[k] &&
                    op.end == old_fragments.offsets[k] + (edits[k].end - edits[k].start);
            return whole;
        });
    if (!whole || old_scan.error || old_scan.skipped != 0 || seen != edits.size()) return false;
    const Fragments new_fragments =
        fragments(edits, [](const ContentEdit& edit) { return std::span(edit.replacement); });
    const std::size_t new_end = new_fragments.bytes.size();
    ParsedContent new_parse = parse_content(new_fragments.bytes, std::span(&new_end, 1));
    if (new_parse.error || new_parse.skipped != 0 || new_parse.operations.size() != edits.size())
        return false;
    for (std::size_t k = 0; k < edits.size(); ++k) {
        const Operation& now = new_parse.operations[k];
        const Operation& was = operations[replaced[k]];
        if (now.start < new_fragments.offsets[k] ||
            now.end > new_fragments.offsets[k] + edits[k].replacement.size() || now.op != was.op ||
            now.operands.size() != was.operands.size() || now.inline_image ||
            !all_numbers(now.operands)) {
            return false;
        }
    }

    // Every check passed: the operations take their new operands and places.
    std::ptrdiff_t shift = 0;
    std::size_t k = 0;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        Operation& op = operations[i];
        if (k < edits.size() && i == replaced[k]) {
            const Operation& now = new_parse.operations[k];
            const std::size_t at = edits[k].start + static_cast<std::size_t>(shift);
            op.start = at + (now.start - new_fragments.offsets[k]);
            op.end = at + (now.end - new_fragments.offsets[k]);
            op.operands = std::move(new_parse.operations[k].operands);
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
