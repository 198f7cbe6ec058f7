/*
 * Turns edits given as operations into changed page streams and stores them in the page. A caller
 * joins the parts with page_content_of, parses the joined bytes, and passes the operations to one
 * of the two splice functions, which give back one buffer per stream. write_page_contents compares
 * these buffers with the same parts to see which streams need a new object, and
 * store_page_contents puts its result into the page. Parts, joined content and operations must
 * come from one reading, since operations are byte ranges in the joined text and buffers match
 * parts by index.
 */
#include "edit/page_content_writing.hpp"

#include <algorithm>

#include "content/content_writer.hpp"
#include "content/joined_content.hpp"
#include "content/splice.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"

namespace ts::edit {
namespace {

bool is_pdf_white_space(std::uint8_t byte) {
    return byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r' || byte == ' ';
}

// The loop behind both splice functions: edit_at picks the byte range to replace for an operation,
// or none to leave its bytes alone. An anchor past the last operation is not reached, so the new
// operations then stay with the caller.
template <class EditAt>
EditResult<std::vector<cos::Bytes>> splice(const PageContent& content,
                                           std::span<const content::Operation> operations,
                                           const ContentSplice& request, EditAt edit_at) {
    std::vector<content::ContentEdit> edits;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        std::vector<content::Operation> added;
        if (i == request.anchor) added = std::move(request.new_operations);
        // A moved-from vector has no guaranteed contents, so it is emptied explicitly; callers can
        // then tell that the operations were taken.
        if (i == request.anchor) request.new_operations.clear();
        const content::Operation& operation = operations[i];
        // The text is empty for operations other than the anchor, which turns a removal there into
        // a replacement by nothing.
        EditResult<cos::Bytes> text = operations_text(content, operation.start, added);
        if (!text) return std::unexpected(text.error());
        if (auto edit = edit_at(i, operation, std::move(*text), !added.empty()))
            edits.push_back(std::move(*edit));
    }
    return content::splice_content_streams(content, std::move(edits));
}

}  // namespace

EditResult<cos::Bytes> operations_text(const PageContent& content, std::size_t at,
                                       std::span<const content::Operation> operations) {
    cos::Bytes out;
    if (operations.empty()) return out;
    // Without the line feed the new text could run into the token before it: "1 g" written at the
    // (a) of "Tf(a)Tj" would give "Tf1 g". Offset 0 has no byte before it to look at.
    if (at > 0 && at <= content.bytes.size() && !is_pdf_white_space(content.bytes[at - 1]))
        out.push_back('\n');
    for (const content::Operation& operation : operations) {
        if (auto written = content::write_operation(operation, out); !written) {
            return edit_failure(written.error().message());
        }
    }
    return out;
}

PageContent page_content_of(std::span<const ContentPart> parts) {
    std::vector<cos::Bytes> pieces;
    pieces.reserve(parts.size());
    for (const ContentPart& part : parts) pieces.push_back(part.data);
    return content::join_with_spaces(pieces);
}

EditResult<std::vector<cos::Bytes>> splice_operations(
    const PageContent& content, std::span<const content::Operation> operations,
    const ContentSplice& request) {
    return splice(content, operations, request,
                  [&](std::size_t i, const content::Operation& op, cos::Bytes text,
                      bool has_new) -> std::optional<content::ContentEdit> {
                      if (request.remove.contains(i))
                          return content::ContentEdit{op.start, op.end, std::move(text)};
                      // A range that starts and ends at op.start replaces no bytes, so the anchor
                      // stays, after the new text.
                      if (has_new) return content::ContentEdit{op.start, op.start, std::move(text)};
                      return std::nullopt;
                  });
}

EditResult<std::vector<cos::Bytes>> splice_operations_replacing(
    const PageContent& content, std::span<const content::Operation> operations,
    const ContentSplice& request) {
    return splice(content, operations, request,
                  [&](std::size_t i, const content::Operation& op, cos::Bytes text,
                      bool) -> std::optional<content::ContentEdit> {
                      // An edit is made even when there is no new text, so an anchor with nothing
                      // to write is deleted.
                      if (i == request.anchor || request.remove.contains(i)) {
                          return content::ContentEdit{op.start, op.end, std::move(text)};
                      }
                      return std::nullopt;
                  });
}

cos::Object write_page_contents(cos::Document& document, std::span<const ContentPart> parts,
                                std::span<const cos::Bytes> buffers) {
    cos::Array entries;
    const std::size_t count = std::min(parts.size(), buffers.size());
    for (std::size_t i = 0; i < count; ++i) {
        const ContentPart& part = parts[i];
        // The bytes decide, not whether an edit was asked for: a part whose text comes out the
        // same keeps its old object.
        if (buffers[i] == part.data) {
            entries.push_back(cos::clone_object(part.object));
            continue;
        }
        const cos::SharedObject source = cos::resolve_object(document, part.object);
        cos::Dictionary dict;
        if (const cos::Stream* stream = source->as_stream()) dict = stream->dict;
        // The old length counts the old stored bytes and does not fit the new data. The other keys
        // of the old dictionary are handed on to the new stream.
        cos::dict_remove(dict, "Length");
        const std::uint32_t number = cos::add_object(
            document, cos::Object(cos::new_flate_stream(std::move(dict), buffers[i])));
        entries.push_back(cos::Object(cos::Reference{number, 0}));
    }
    if (entries.size() == 1) return std::move(entries.front());
    return cos::Object(std::move(entries));
}

EditResult<void> store_page_contents(cos::Document& document, std::size_t page,
                                     cos::Object contents,
                                     std::optional<cos::Dictionary> resources) {
    if (auto entry = page_entry_at(document, page); !entry) return std::unexpected(entry.error());
    const std::uint64_t chosen = page;
    // This can add an object to the document: set_object below needs an object number, which a
    // page written directly in /Kids lacks.
    const std::vector<cos::PageEntry> pages =
        cos::pages_with_objects(document, std::span(&chosen, 1));
    if (page >= pages.size() || pages[page].number == 0) {
        return std::unexpected(EditError::page_not_found(page));
    }
    const cos::PageEntry& entry = pages[page];
    // The changes go to a copy, which replaces the page object once the dictionary check below has
    // passed.
    cos::Object copy = cos::clone_object(*cos::get_object(document, entry.number));
    cos::Dictionary* dict = copy.as_stream() ? &copy.as_stream()->dict : copy.as_dict();
    if (!dict) {
        return std::unexpected(
            EditError::pdf(cos::PdfError::not_dictionary({entry.number, entry.generation})));
    }
    cos::dict_set(*dict, "Contents", std::move(contents));
    if (resources) cos::dict_set(*dict, "Resources", cos::Object(std::move(*resources)));
    cos::set_object(document, entry.number, entry.generation, std::move(copy));
    return {};
}

EditResult<void> check_clip_text(std::span<const Paragraph> paragraphs,
                                 const std::unordered_set<std::size_t>& edited_ops) {
    if (edited_ops.empty()) return {};
    for (const Paragraph& p : paragraphs) {
        if (!p.clips) continue;
        // One shared operation is enough to refuse the edit; p.ops and edited_ops must number the
        // operations alike.
        if (std::any_of(p.ops.begin(), p.ops.end(),
                        [&](std::size_t op) { return edited_ops.contains(op); })) {
            return edit_failure(
                "text used as a clipping path cannot be edited: its glyphs mask the artwork behind "
                "them");
        }
    }
    return {};
}

EditError singular_transform_error() {
    return EditError::message("the paragraph has a singular transform");
}

}  // namespace ts::edit
