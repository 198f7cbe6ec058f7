/*
 * Brings comments and field values from a data file into an open document. The bytes decide the
 * route: FDF by its header, XFDF by the name of its root element, and other input goes to the form
 * data import. The helpers in `detail` give the pages their references and join replies to their
 * parents once the comments are placed. A separate function copies values out of an FDF file under
 * a depth limit and a budget.
 */
#include "xfdf/comment_import.hpp"

#include <pugixml.hpp>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "xfdf/import_routes.hpp"
#include "xfdf/xml_reader.hpp"

namespace ts::xfdf {
namespace detail {

// The position in the list is the page index. A page without an object number of its own keeps its
// place with number 0.
std::vector<cos::Reference> page_references(const cos::Document& document) {
    std::vector<cos::Reference> pages;
    for (const cos::PageEntry& page : cos::collect_pages(document)) {
        pages.push_back({page.number, page.generation});
    }
    return pages;
}

// The index must lie within `pages`. A page with number 0 can't be referred to, so it is first
// made an object; the list is then read again in place, and later calls with it see the new
// number.
cos::Reference page_for_comment(cos::Document& document, std::vector<cos::Reference>& pages,
                                std::size_t index) {
    if (pages[index].number == 0) {
        const std::uint64_t chosen[] = {index};
        cos::pages_with_objects(document, chosen);
        pages = page_references(document);
    }
    return pages[index];
}

// Runs after the comments are stored, because a reply may come before its parent in the file. A
// known reference wins over a name.
FormDataResult<void> link_replies(cos::Document& document, CommentPlacement& placement,
                                  const std::map<cos::Reference, PendingReply>& replies) {
    for (const auto& [reply, pending] : replies) {
        std::optional<cos::Reference> parent = pending.parent;
        if (!parent && pending.parent_name) parent = placement.find_by_name(*pending.parent_name);
        // A reply whose parent isn't found, or that names itself, stays as a plain comment instead
        // of failing the import.
        if (!parent || *parent == reply) continue;
        // Works on a copy, so the change reaches the document just through set_object at the end
        // of the loop.
        cos::Object object = *cos::get_object(document, reply.number);
        cos::Dictionary* dict = object.as_dict();
        if (dict == nullptr && object.as_stream() != nullptr) dict = &object.as_stream()->dict;
        if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(reply));
        cos::dict_set(*dict, "IRT", cos::Object(*parent));
        cos::set_object(document, reply.number, reply.generation, std::move(object));
    }
    return {};
}

}  // namespace detail

namespace {

// Gives the number of bytes to skip: first any run of byte order marks, then white space by code
// point. Two marks followed by a blank and a line break give 3 + 3 + 1 + 1 = 8.
std::size_t leading_marks_and_space(std::string_view text) {
    std::size_t start = 0;
    while (text.compare(start, 3, "\xEF\xBB\xBF") == 0) start += 3;
    while (start < text.size()) {
        // `next` is moved past the code point before it is judged, so `start` follows only once it
        // proved to be white space.
        std::size_t next = start;
        if (!base::is_white_space(base::next_code_point(text, next))) break;
        start = next;
    }
    return start;
}

FormDataResult<ImportSummary> import_by_bytes(cos::Document& document,
                                              std::span<const std::uint8_t> bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Tested on the raw bytes at the very start, since FDF may hold binary data that the
    // conversion to UTF-8 would alter. With a mark in front the file is not taken for FDF.
    if (raw.starts_with("%FDF")) return detail::import_fdf(document, bytes);
    const std::string text = base::utf8_lossy(raw);
    // A view into `text`, which therefore has to live until the import is done.
    const std::string_view trimmed = std::string_view(text).substr(leading_marks_and_space(text));
    if (!trimmed.starts_with('<')) return import_xml_or_text_form_data(document, text);
    // The nesting is checked before the parser sees the text, so input that is too deep is turned
    // away first.
    if (auto nesting = check_xml_nesting(trimmed); !nesting) {
        return std::unexpected(nesting.error());
    }
    const auto xml = read_form_data_xml(trimmed, kFormDataXmlNodeLimit);
    if (!xml) return std::unexpected(xml.error());
    const pugi::xml_node root = (*xml)->document_element();
    // The prefix is ignored but the case counts: a root named XFDF goes to the form data import
    // below.
    if (local_name(root) == "xfdf") return detail::import_xfdf(document, root);
    return import_xml_or_text_form_data(document, trimmed);
}

}  // namespace

FormDataResult<ImportSummary> import_comment_and_form_data(cos::Document& document,
                                                           std::span<const std::uint8_t> bytes) {
    auto summary = import_by_bytes(document, bytes);
    // An import that ran without an error but changed nothing is reported as one. Skipped fields
    // prevent that, so the caller still gets the summary that lists them.
    if (summary && summary->skipped_fields.empty() && summary->comments == 0 &&
        summary->fields == 0) {
        return std::unexpected(FormDataError::NothingMatches{});
    }
    return summary;
}

std::optional<cos::Object> inline_fdf_object(const cos::Document& fdf, const cos::Object& object,
                                             int depth, std::uint64_t& budget) {
    // Running out anywhere ends the whole copy: the empty result is passed up through each level,
    // and no partial value comes back.
    if (budget == 0) return std::nullopt;
    --budget;
    if (depth > kInlineDepthLimit) return cos::Object::null();
    if (const cos::Array* array = object.as_array()) {
        cos::Array copy;
        for (const cos::Object& element : *array) {
            auto inlined = inline_fdf_object(fdf, element, depth + 1, budget);
            if (!inlined) return std::nullopt;
            copy.push_back(std::move(*inlined));
        }
        return cos::Object(std::move(copy));
    }
    if (const cos::Dictionary* dict = object.as_dict()) {
        cos::Dictionary copy;
        for (const cos::DictEntry& entry : dict->entries) {
            if (entry.key == "Popup" || entry.key == "Parent") continue;
            auto inlined = inline_fdf_object(fdf, entry.value, depth + 1, budget);
            if (!inlined) return std::nullopt;
            cos::dict_set(copy, entry.key, std::move(*inlined));
        }
        return cos::Object(std::move(copy));
    }
    if (const cos::Reference* ref = object.as_ref()) {
        // Following a reference costs a level and a unit of the budget, as does its target.
        // Objects that refer to each other in a circle therefore end in null at the depth limit
        // instead of recursing forever.
        return inline_fdf_object(fdf, *cos::get_object(fdf, ref->number), depth + 1, budget);
    }
    if (object.as_stream() != nullptr) return cos::Object::null();
    return cos::clone_object(object);
}

}  // namespace ts::xfdf
