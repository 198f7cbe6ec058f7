#pragma once
// The errors of the organize operations and of the bookmark operations. Each
// text is a complete lower-case phrase that the engine shows unchanged.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "cos/object.hpp"

namespace ts::organize {

struct OrganizeError {
    enum class Kind { NoPageTree, PageNotFound, LastPage, InvalidBox, Invalid, Pdf };

    Kind kind = Kind::Invalid;
    std::uint64_t page = 0;  // PageNotFound: zero-based
    std::string text;        // InvalidBox, Invalid
    cos::PdfError pdf;       // Pdf

    static OrganizeError no_page_tree() { return {Kind::NoPageTree, 0, {}, {}}; }
    static OrganizeError page_not_found(std::uint64_t index) {
        return {Kind::PageNotFound, index, {}, {}};
    }
    static OrganizeError last_page() { return {Kind::LastPage, 0, {}, {}}; }
    static OrganizeError invalid_box(std::string text) {
        return {Kind::InvalidBox, 0, std::move(text), {}};
    }
    static OrganizeError invalid(std::string text) {
        return {Kind::Invalid, 0, std::move(text), {}};
    }
    static OrganizeError from_pdf(cos::PdfError error) {
        return {Kind::Pdf, 0, {}, std::move(error)};
    }
    static OrganizeError not_dictionary(cos::Reference reference) {
        return from_pdf(cos::PdfError::not_dictionary(reference));
    }

    std::string message() const;
    friend bool operator==(const OrganizeError&, const OrganizeError&) = default;
};

template <class T>
using OrganizeResult = std::expected<T, OrganizeError>;

struct OutlineError {
    enum class Kind { NoBookmarkAt, MoveIntoItself, EmptyTitle, NoTaggedHeadings, Organize, Pdf };

    Kind kind = Kind::EmptyTitle;
    std::vector<std::uint64_t> path;  // NoBookmarkAt
    // Organize; behind a pointer so that the two error types stay small.
    std::shared_ptr<const OrganizeError> organize;
    cos::PdfError pdf;  // Pdf

    static OutlineError no_bookmark_at(std::vector<std::uint64_t> path) {
        return {Kind::NoBookmarkAt, std::move(path), {}, {}};
    }
    static OutlineError of(Kind kind) { return {kind, {}, {}, {}}; }
    static OutlineError from_organize(OrganizeError error) {
        return {Kind::Organize, {}, std::make_shared<const OrganizeError>(std::move(error)), {}};
    }
    static OutlineError from_pdf(cos::PdfError error) {
        return {Kind::Pdf, {}, {}, std::move(error)};
    }

    std::string message() const;
};

// How an organize operation passes on a bookmark failure: its own errors
// unchanged, the object layer's as Pdf, the rest as Invalid with their text.
OrganizeError to_organize_error(const OutlineError& error);

}  // namespace ts::organize
