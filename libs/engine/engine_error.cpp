/*
 * Turns an error's kind and stored text into the message for the user. Some kinds have fixed
 * wording and ignore the text, some build a sentence around it, and the rest return it as it is. A
 * caller's text must therefore fit the grammar of its kind's sentence, and a kind that needs a
 * text but has an empty one leaves a gap or an empty message.
 */
#include "engine/engine_error.hpp"

#include <fmt/format.h>

namespace ts::engine {

std::string EngineError::message() const {
    switch (kind_) {
        case Kind::NoSuchDocument:
            return "no such document";
        case Kind::NotEditable:
            return fmt::format("this document can't be edited: {}", text_);
        case Kind::NotPermitted:
            // The text follows "don't allow", so it names an activity in lower case, such as
            // "adding comments".
            return fmt::format(
                "the document's security settings don't allow {}; open it with the owner "
                "password to make this change",
                text_);
        case Kind::WrongPassword:
            return "the password is incorrect";
        case Kind::Other:
            // Only EngineError::other sets a context.
            return context_ ? fmt::format("{}: {}", *context_, text_) : text_;
        case Kind::WriteFailed:
            return fmt::format("the edited document could not be written: {}", text_);
        case Kind::ReopenFailed:
            return fmt::format("the edited document could not be reopened: {}", text_);
        case Kind::CouldNotUse:
            return fmt::format("couldn't use {}", text_);
        case Kind::NothingToUndo:
            return "nothing to undo";
        case Kind::NothingToRedo:
            return "nothing to redo";
        case Kind::Cancelled:
            return "cancelled";
        case Kind::SignedRefusal:
            // Here the text begins the sentence, so it is passed capitalised, as in "Reducing the
            // file size".
            return fmt::format(
                "{} isn't possible in a signed document: it would rewrite the file and "
                "invalidate the signatures",
                text_);
        case Kind::SignedRewrite:
            return "this document is signed: rewriting it would invalidate its signatures (save "
                   "it incrementally instead)";
        // Listed one by one, without a default, so that a compiler that checks enum switches can
        // point out a new kind that has no case here.
        case Kind::Organize:
        case Kind::Outline:
        case Kind::Annotation:
        case Kind::Measure:
        case Kind::Invalid:
        case Kind::Form:
        case Kind::Redaction:
        case Kind::Failed:
        case Kind::TagEdit:
        case Kind::FormData:
        case Kind::Edit:
        case Kind::Optimize:
        case Kind::Message:
            break;
    }
    return text_;
}

}  // namespace ts::engine
