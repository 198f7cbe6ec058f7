// Opens arbitrary bytes as a PDF and runs each comment edit on it at the
// addresses (0, 0) and (0, 1), each on its own copy: every failure must be
// a value.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "annot/add_comments.hpp"
#include "annot/comment_lock.hpp"
#include "annot/comment_properties.hpp"
#include "annot/comment_replies.hpp"
#include "annot/comment_style.hpp"
#include "annot/comment_text.hpp"
#include "annot/delete_comment.hpp"
#include "annot/erase_ink.hpp"
#include "annot/move_comment.hpp"
#include "annot/picture_stamps.hpp"
#include "annot/replace_text.hpp"
#include "cos/open.hpp"

namespace {

using namespace ts;
using Edit = std::function<void(cos::Document&, std::size_t)>;

// Loads the input once, then gives a fresh copy of that document to each edit and address, and
// after them to the calls that add comments. Results are discarded, because an address without a
// comment, or with one of another kind, is an ordinary input here; a run fails only by crashing,
// hanging or tripping a sanitizer. This one context serves every call that takes one, and its
// fixed values let a failing input replay the same way.
const annot::EditContext kContext{"id", "D:20260101000000Z"};

// Each entry works on the first page and takes only the comment's index from the caller. A new
// edit joins the run by being added to this list; the last entry only reads.
std::vector<Edit> edits() {
    // The closure below captures this array by value. It is gone once edits() returns, so a
    // capture by reference would dangle when the edit runs.
    const annot::Point eraser[] = {{0, 0}, {300, 300}};
    return {
        [](cos::Document& d, std::size_t i) { (void)annot::delete_comment(d, 0, i); },
        [](cos::Document& d, std::size_t i) { (void)annot::set_comment_locked(d, 0, i, true); },
        [](cos::Document& d, std::size_t i) {
            (void)annot::move_comment(d, 0, i, 5, -5, kContext);
        },
        [](cos::Document& d, std::size_t i) {
            (void)annot::resize_comment(d, 0, i, {10, 10}, {200, 150}, kContext);
        },
        [](cos::Document& d, std::size_t i) {
            (void)annot::set_comment_properties(
                d, 0, i, {annot::Rgb{0, 0, 1}, 0.5, 2.0, std::vector{annot::LineEnding::Circle}},
                kContext);
        },
        [](cos::Document& d, std::size_t i) {
            (void)annot::set_comment_fill(d, 0, i, annot::Rgb{1, 0, 0}, kContext);
        },
        [](cos::Document& d, std::size_t i) {
            (void)annot::set_comment_font_size(d, 0, i, 20, kContext);
        },
        [](cos::Document& d, std::size_t i) {
            (void)annot::set_note_icon(d, 0, i, "a", "s", annot::NoteIcon::Key, kContext);
        },
        [](cos::Document& d, std::size_t i) {
            (void)annot::edit_comment_text(d, 0, i, "text", kContext);
        },
        [](cos::Document& d, std::size_t i) {
            (void)annot::set_checkmark(d, 0, i, true, "", kContext);
        },
        [](cos::Document& d, std::size_t i) {
            (void)annot::add_reply(d, 0, i, "reply", "a", kContext, annot::ReviewState::Plain);
        },
        [](cos::Document& d, std::size_t i) {
            (void)annot::set_review_status(d, 0, i, annot::ReviewState::Accepted, "", kContext);
        },
        [eraser](cos::Document& d, std::size_t i) {
            (void)annot::erase_ink(d, 0, i, eraser, 10, kContext);
        },
        [](cos::Document& d, std::size_t i) { (void)annot::orient_stamp(d, 0, i, 90); },
        [](cos::Document& d, std::size_t i) {
            (void)annot::read_picture_stamp(d, 0, i);
            (void)annot::read_picture_rotation(d, 0, i);
            (void)annot::read_comment_style(d, 0, i);
        },
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    for (const Edit& edit : edits()) {
        for (std::size_t index : {0u, 1u}) {
            // Copied inside both loops, so deleting comment 0 cannot shift what the next call
            // finds at index 1, and no edit sees the result of another.
            cos::Document copy = *document;
            edit(copy, index);
        }
    }
    // Adding needs no existing comment, so these calls do their work even on a file where every
    // address above is empty. The note goes in without contents, the box with some.
    annot::NewComment note;
    note.kind = annot::kinds::StickyNote{annot::NoteIcon::Note, {10, 10}};
    annot::NewComment box;
    box.contents = "text";
    box.kind = annot::kinds::TextBox{12, {10, 10}, {100, 50}};
    for (const annot::NewComment& comment : {note, box}) {
        cos::Document copy = *document;
        (void)annot::add_comments(copy, comment, kContext);
    }
    cos::Document copy = *document;
    annot::ReplaceTextRequest request;
    // Four corners as x, y pairs, the upper edge first and each edge from left to right: (10, 20),
    // (50, 20), (10, 10), (50, 10), a box 40 wide and 10 high. It is placed without regard to
    // whether the page has text there.
    request.quads = {{10, 20, 50, 20, 10, 10, 50, 10}};
    (void)annot::add_replace_text_comment(copy, request, kContext, kContext);
    return 0;
}
