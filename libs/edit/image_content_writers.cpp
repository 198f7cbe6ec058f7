/*
 * Turns each image edit into a list of rewrites, which pair a byte range of the joined content
 * with the operations to put there. splice_rewrites renders those operations to bytes and passes
 * the edits on to be spliced into the page's streams. Indexes select entries of the parsed
 * operations, whose offsets must belong to the same content; they are not checked here.
 */
#include "edit/image_content_writers.hpp"

#include "content/splice.hpp"

namespace ts::edit {
namespace {

// Equal offsets make an insertion, and an empty operation list over a range makes a deletion.
struct Rewrite {
    std::size_t start = 0;  // joined-content offsets
    std::size_t end = 0;
    std::vector<content::Operation> operations;
};

// Rewrites in ascending order of their start offsets.
EditResult<StreamBuffers> splice_rewrites(const PageContent& content,
                                          std::vector<Rewrite> rewrites) {
    std::vector<content::ContentEdit> edits;
    for (Rewrite& rewrite : rewrites) {
        EditResult<cos::Bytes> text = operations_text(content, rewrite.start, rewrite.operations);
        // One operation list that can't be rendered fails the whole edit, before anything is
        // spliced.
        if (!text) return std::unexpected(text.error());
        edits.push_back({rewrite.start, rewrite.end, std::move(*text)});
    }
    return content::splice_content_streams(content, std::move(edits));
}

content::Operation op(std::string_view name) { return content::new_operation(name, {}); }

// The parsed operation, to be written again rather than copied as bytes.
content::Operation rewritten(const content::Operation& operation) {
    content::Operation copy = operation;
    // Zero offsets detach the copy from its old place in the content; with them kept, it would
    // still point at its source bytes.
    copy.start = copy.end = 0;
    return copy;
}

}  // namespace

content::Operation matrix_operation(const cos::Matrix& m) {
    return content::new_operation(
        "cm", {cos::Object::real(m.a), cos::Object::real(m.b), cos::Object::real(m.c),
               cos::Object::real(m.d), cos::Object::real(m.e), cos::Object::real(m.f)});
}

EditResult<StreamBuffers> write_replaced_operation(const PageContent& content,
                                                   std::span<const content::Operation> operations,
                                                   std::size_t index,
                                                   std::vector<content::Operation> replacement) {
    const content::Operation& at = operations[index];
    std::vector<Rewrite> rewrites;
    rewrites.push_back({at.start, at.end, std::move(replacement)});
    return splice_rewrites(content, std::move(rewrites));
}

EditResult<StreamBuffers> write_image_wrapper(const PageContent& content,
                                              std::span<const content::Operation> operations,
                                              std::size_t start, std::size_t end,
                                              const cos::Matrix& matrix) {
    const content::Operation& first = operations[start];
    const content::Operation& last = operations[end];
    // A single operation is handled apart because the insertion and the replacement below would
    // both begin at the same offset. One rewrite holds q, cm, the operation and Q instead.
    if (start == end) {
        return write_replaced_operation(
            content, operations, start,
            {op("q"), matrix_operation(matrix), rewritten(first), op("Q")});
    }
    std::vector<Rewrite> rewrites;
    // Inserted before the first operation without replacing it. The operations between the first
    // and the last keep their bytes.
    rewrites.push_back({first.start, first.start, {op("q"), matrix_operation(matrix)}});
    rewrites.push_back({last.start, last.end, {rewritten(last), op("Q")}});
    return splice_rewrites(content, std::move(rewrites));
}

EditResult<StreamBuffers> write_replaced_cm(const PageContent& content,
                                            std::span<const content::Operation> operations,
                                            std::size_t index, const cos::Matrix& matrix) {
    return write_replaced_operation(content, operations, index, {matrix_operation(matrix)});
}

EditResult<StreamBuffers> write_image_crop(const PageContent& content,
                                           std::span<const content::Operation> operations,
                                           const ImageGroup& group,
                                           std::vector<content::Operation> clip) {
    // An image that stands alone gets its own q and Q, so the clip ends with it. In a group the
    // clip goes inside the existing pair, whose Q ends it.
    if (group.kind != ImageGroupKind::Group) {
        clip.insert(clip.begin(), op("q"));
        clip.push_back(rewritten(operations[group.start]));
        clip.push_back(op("Q"));
        return write_replaced_operation(content, operations, group.start, std::move(clip));
    }
    std::vector<Rewrite> rewrites;
    if (auto existing = find_group_clip(operations, group.start)) {
        const auto [first, last] = *existing;
        rewrites.push_back({operations[first].start, operations[first].end, std::move(clip)});
        // The new clip took the place of the first operation, so the rest of the old one is
        // emptied: for operations 5 to 8, 5 is replaced and 6, 7 and 8 are deleted.
        for (std::size_t i = first + 1; i <= last; ++i)
            rewrites.push_back({operations[i].start, operations[i].end, {}});
    } else {
        // The insertion point is the operation after the group's q, so there must be one.
        const content::Operation& next = operations[group.start + 1];
        rewrites.push_back({next.start, next.start, std::move(clip)});
    }
    return splice_rewrites(content, std::move(rewrites));
}

}  // namespace ts::edit
