#pragma once
// The annotation library's error, and the small records every writing
// operation shares: the edit's identity and date, and the note icons.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "cos/object.hpp"

namespace ts::annot {

struct AnnotError {
    struct NoPageTree {};
    struct NoSuchPage {
        std::size_t page = 0;
    };
    struct NoSuchComment {
        std::size_t page = 0;
        std::size_t index = 0;
    };
    struct Refused {
        std::string text;
    };
    struct CannotRestyle {
        std::string kind;
    };
    struct Undrawable {
        std::string text;
    };
    struct Pdf {
        cos::PdfError error;
    };

    std::variant<NoPageTree, NoSuchPage, NoSuchComment, Refused, CannotRestyle, Undrawable, Pdf>
        value;

    std::string message() const;
};

template <class T>
using AnnotResult = std::expected<T, AnnotError>;

std::string fmt_annot_error(const AnnotError& error);

// An edit refused, with the reason shown to the user.
inline AnnotError refused(std::string text) {
    return AnnotError{AnnotError::Refused{std::move(text)}};
}

// Handed to every operation that writes annotations.
struct EditContext {
    std::string name;                 // written as /NM of what the operation creates
    std::optional<std::string> date;  // a PDF date string, written as /M
};

enum class NoteIcon { Comment = 0, Note, Help, Insert, Key, NewParagraph, Paragraph };

}  // namespace ts::annot
