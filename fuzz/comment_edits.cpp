// Opens arbitrary bytes as a PDF and runs each comment edit on it at the
// addresses (0, 0) and (0, 1), each on its own copy: every failure must be
// a value.
#include <cstddef>
#include <cstdint>

#include "annot/add_comments.hpp"
#include "annot/comment_lock.hpp"
#include "annot/delete_comment.hpp"
#include "cos/open.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    const annot::EditContext context{"id", "D:20260101000000Z"};
    for (std::size_t index : {0u, 1u}) {
        {
            cos::Document copy = *document;
            (void)annot::delete_comment(copy, 0, index);
        }
        for (bool locked : {true, false}) {
            cos::Document copy = *document;
            (void)annot::set_comment_locked(copy, 0, index, locked);
        }
    }
    annot::NewComment note;
    note.kind = annot::kinds::StickyNote{annot::NoteIcon::Note, {10, 10}};
    annot::NewComment box;
    box.contents = "text";
    box.kind = annot::kinds::TextBox{12, {10, 10}, {100, 50}};
    for (const annot::NewComment& comment : {note, box}) {
        cos::Document copy = *document;
        (void)annot::add_comments(copy, comment, context);
    }
    return 0;
}
