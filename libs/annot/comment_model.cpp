/*
 * Finds comments by page index and raw /Annots position, and stores changed annotation lists.
 * Readers take the page list and page_annots and leave the document as it is. Writers go through
 * locate_comment, which gives pages and annotations written in place an object of their own,
 * because set_object stores by number; write_page_annots then puts the list back where the page
 * keeps it. The page functions share one test for a page tree and so fail alike without one. The
 * small value readers follow references and turn missing or unusable values into none, zero or
 * false.
 */
#include "annot/comment_model.hpp"

#include <array>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/page_tree.hpp"

namespace ts::annot {
namespace {

AnnotError pdf_error(cos::PdfError error) { return AnnotError{AnnotError::Pdf{std::move(error)}}; }

// Gives a value only when the catalog holds /Pages as a reference. A /Pages dictionary written
// directly into the catalog counts as no page tree, and so does a number there.
std::optional<cos::Reference> pages_reference(const cos::Document& document) {
    const cos::Object* root = cos::dict_get(document.trailer, "Root");
    if (!root) return std::nullopt;
    const cos::SharedObject catalog = cos::resolve_object(document, *root);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    if (!dict) return std::nullopt;
    return cos::dict_get_ref(*dict, "Pages");
}

// Outer NULs go first and white space second, so NUL, two spaces, "x y", space, NUL ends as "x y".
// A NUL between other characters stays. Text made of NULs alone comes back empty, which dict_text
// reports as none.
std::string trimmed_text(std::string text) {
    std::size_t begin = text.find_first_not_of('\0');
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of('\0');
    return std::string(
        base::trim_white_space(std::string_view(text).substr(begin, end - begin + 1)));
}

// A whole number written as a real counts, so 128.0 gives 128. 128.5 or a name gives 0, which
// callers can't tell from an absent /F.
std::int64_t flags_value(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* value = cos::dict_get(dict, "F");
    if (!value) return 0;
    return cos::object_to_int(*cos::resolve_object(document, *value)).value_or(0);
}

// True only for a boolean true, written directly or reached through a reference. An absent key,
// false and a value of another kind give the same answer.
bool followed_true(const cos::Document& document, const cos::Dictionary& dict,
                   std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return false;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const bool* b = resolved->as_bool();
    return b && *b;
}

}  // namespace

AnnotResult<SharedPageEntries> page_entries(const cos::Document& document) {
    if (!pages_reference(document)) return std::unexpected(AnnotError{AnnotError::NoPageTree{}});
    return cos::shared_pages(document);
}

// Pages without an object stay in the list with number 0, so that a position in the result is
// still the page index.
AnnotResult<std::vector<cos::Reference>> page_object_ids(const cos::Document& document) {
    if (!pages_reference(document)) return std::unexpected(AnnotError{AnnotError::NoPageTree{}});
    const std::shared_ptr<const std::vector<cos::PageEntry>> pages = cos::shared_pages(document);
    std::vector<cos::Reference> ids;
    ids.reserve(pages->size());
    for (const cos::PageEntry& page : *pages) {
        ids.push_back(cos::Reference{page.number, page.generation});
    }
    return ids;
}

AnnotResult<std::vector<cos::PageEntry>> page_entries_for_writing(
    cos::Document& document, std::span<const std::uint64_t> pages) {
    if (!pages_reference(document)) return std::unexpected(AnnotError{AnnotError::NoPageTree{}});
    return cos::pages_with_objects(document, pages);
}

// The returned list is indexed by document page, not by position among the chosen ones, hence the
// lookup at `page` although one page was asked for.
AnnotResult<cos::Reference> page_id_for_writing(cos::Document& document, std::size_t page) {
    const std::uint64_t chosen[] = {page};
    auto pages = page_entries_for_writing(document, chosen);
    if (!pages) return std::unexpected(pages.error());
    // Number 0 means the page still has no object to store into, so it is reported like an index
    // past the end.
    if (page >= pages->size() || (*pages)[page].number == 0) {
        return std::unexpected(AnnotError{AnnotError::NoSuchPage{page}});
    }
    return cos::Reference{(*pages)[page].number, (*pages)[page].generation};
}

namespace {

// The page's /Annots array; `page_holder` keeps a direct array alive.
PageAnnots annots_of(const cos::Document& document, const cos::Dictionary& page,
                     cos::SharedObject page_holder) {
    const cos::Object* annots = cos::dict_get(page, "Annots");
    if (!annots) return {};
    if (const cos::Reference* ref = annots->as_ref()) {
        // The holder is now the list's own object rather than the page, since the array pointer
        // points into whichever object contains it.
        cos::SharedObject list = cos::get_object(document, ref->number);
        const cos::Array* array = list->as_array();
        return array ? PageAnnots(std::move(list), array) : PageAnnots();
    }
    const cos::Array* array = annots->as_array();
    return array ? PageAnnots(std::move(page_holder), array) : PageAnnots();
}

}  // namespace

PageAnnots page_annots(const cos::Document& document, std::uint32_t page_number) {
    cos::SharedObject page = cos::get_object(document, page_number);
    const cos::Dictionary* dict = dictionary_of(*page);
    if (!dict) return {};
    // Moving the holder doesn't move the object it owns, so `dict` stays valid during the call.
    return annots_of(document, *dict, std::move(page));
}

// No holder is passed, so an array written directly into `page` lives only as long as the caller's
// dictionary. An array reached by reference is still held by the result.
PageAnnots page_annots(const cos::Document& document, const cos::Dictionary& page) {
    return annots_of(document, page, nullptr);
}

AnnotResult<CommentIds> locate_comment(cos::Document& document, std::size_t page,
                                       std::size_t index) {
    auto ids = page_id_for_writing(document, page);
    if (!ids) return std::unexpected(ids.error());
    const cos::Reference page_id = *ids;
    // A copy, because one element may be replaced below and the changed list written back as a
    // whole. The page was given its object before this point, so even a lookup that ends in
    // NoSuchComment may have changed the document.
    std::vector<cos::Object> annots = page_annots(document, page_id.number).copy();
    const AnnotError no_comment{AnnotError::NoSuchComment{page, index}};
    if (index >= annots.size()) return std::unexpected(no_comment);
    cos::Object& element = annots[index];
    if (const cos::Reference* ref = element.as_ref()) {
        if (!dictionary_of(*cos::get_object(document, ref->number))) {
            return std::unexpected(no_comment);
        }
        return CommentIds{page_id, *ref};
    }
    const cos::Dictionary* direct = element.as_dict();
    if (!direct) return std::unexpected(no_comment);
    // The new reference takes the place of the direct dictionary at the same index. Addresses of
    // the other comments stay valid, and a second lookup of this one takes the reference branch
    // above instead of adding another object.
    const cos::Reference annot_id{cos::add_object(document, *direct), 0};
    element = cos::Object(annot_id);
    if (auto written = write_page_annots(document, page_id, std::move(annots)); !written) {
        return std::unexpected(written.error());
    }
    return CommentIds{page_id, annot_id};
}

AnnotResult<void> write_page_annots(cos::Document& document, cos::Reference page,
                                    std::vector<cos::Object> annots) {
    const cos::SharedObject page_object = cos::get_object(document, page.number);
    const cos::Dictionary* dict = dictionary_of(*page_object);
    if (!dict || page.number == 0) {
        return std::unexpected(pdf_error(cos::PdfError::not_dictionary(page)));
    }
    // The array object keeps its number, so the page's reference needs no change, and other pages
    // that refer to the same array see the new list too. It is stored even when empty. If the
    // reference leads to something other than an array, the page's own entry is replaced or
    // removed below.
    if (const std::optional<cos::Reference> list = cos::dict_get_ref(*dict, "Annots")) {
        if (cos::get_object(document, list->number)->as_array()) {
            cos::set_object(document, list->number, list->generation,
                            cos::Object(cos::Array(std::move(annots))));
            return {};
        }
    }
    // The fetched object is shared and read-only here, so the change is made on a clone and stored
    // under the old number. A dictionary was found above, so an object that isn't one itself is
    // taken to be a stream.
    cos::Object copy = cos::clone_object(*page_object);
    cos::Dictionary& own = copy.as_dict() ? *copy.as_dict() : copy.as_stream()->dict;
    if (annots.empty()) {
        cos::dict_remove(own, "Annots");
    } else {
        cos::dict_set(own, "Annots", cos::Object(cos::Array(std::move(annots))));
    }
    cos::set_object(document, page.number, page.generation, std::move(copy));
    return {};
}

std::int64_t annotation_flags(const cos::Document& document, std::uint32_t annot_number) {
    const cos::SharedObject annot = cos::get_object(document, annot_number);
    const cos::Dictionary* dict = dictionary_of(*annot);
    return dict ? flags_value(document, *dict) : 0;
}

// Strings go through the PDF text decoding, names through lossy UTF-8. Text that is empty after
// trimming is none, so callers need no second check for blank values.
std::optional<std::string> dict_text(const cos::Document& document, const cos::Dictionary& dict,
                                     std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    std::string text;
    if (const cos::PdfString* s = resolved->as_string()) {
        text = cos::decode_text_string(s->bytes);
    } else if (const cos::Name* n = resolved->as_name()) {
        text = base::utf8_lossy(n->bytes);
    } else {
        return std::nullopt;
    }
    text = trimmed_text(std::move(text));
    if (text.empty()) return std::nullopt;
    return text;
}

std::vector<float> dict_numbers(const cos::Document& document, const cos::Dictionary& dict,
                                std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return {};
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Array* array = resolved->as_array();
    if (!array) return {};
    std::vector<float> numbers;
    numbers.reserve(array->size());
    for (const cos::Object& element : *array) {
        const std::optional<double> number =
            element.as_ref() ? cos::resolve_object(document, element)->as_number()
                             : element.as_number();
        // A non-number becomes 0 instead of being left out, so the count and the positions hold:
        // [0.5 /x 1] gives 0.5, 0, 1.
        numbers.push_back(static_cast<float>(number.value_or(0)));
    }
    return numbers;
}

void set_modified_date(cos::Dictionary& dict, const EditContext& context) {
    // Without a date in the context an existing /M stays as it was.
    if (context.date) cos::dict_set(dict, "M", cos::Object::string(*context.date));
}

void dict_set_string(cos::Dictionary& dict, std::string_view key, std::string bytes, bool hex) {
    cos::dict_set(dict, key, cos::Object(cos::PdfString{std::move(bytes), hex}));
}

// A list of exclusions, so an unknown subtype counts as a comment. The comparison is
// case-sensitive: "Link" is excluded, "link" is not.
bool is_comment_subtype(std::string_view subtype) {
    static constexpr std::array<std::string_view, 10> kNotComments = {
        "3D",     "Link",    "Popup",     "Movie",     "Widget",
        "Screen", "TrapNet", "RichMedia", "Watermark", "PrinterMark"};
    for (std::string_view name : kNotComments) {
        if (subtype == name) return false;
    }
    return true;
}

// /TSFillSign true decides at once for any subtype; false or absent falls through to the tests by
// subtype. /Subj may be a string or a name and is trimmed before it is compared, while /IT and
// /Name must be names.
bool is_fill_sign_item(const cos::Document& document, const cos::Dictionary& annot) {
    if (followed_true(document, annot, "TSFillSign")) return true;
    const std::optional<std::string_view> subtype = cos::dict_get_name(annot, "Subtype");
    if (subtype == "Ink") return dict_text(document, annot, "Subj") == "Signature";
    if (subtype == "FreeText") return cos::dict_get_name(annot, "IT") == "FreeTextTypeWriter";
    if (subtype != "Stamp") return false;
    const std::optional<std::string_view> name = cos::dict_get_name(annot, "Name");
    if (!name) return false;
    for (std::string_view mark : {"TSDot", "TSLine", "TSCross", "TSCheck", "TSTypedSignature"}) {
        if (*name == mark) return true;
    }
    // These two names are not enough alone; the stamp must also carry /TSPictureImage true.
    if (*name == "TSCustomInitials" || *name == "TSCustomSignature") {
        return followed_true(document, annot, "TSPictureImage");
    }
    return false;
}

bool has_visible_fill_sign_items(const cos::Document& document) {
    const auto pages = page_entries(document);
    if (!pages) return false;
    for (const cos::PageEntry& page : **pages) {
        // The page's dictionary is used instead of its number, so that pages written into /Kids,
        // which have number 0, are searched as well. A document without a page tree has already
        // answered false.
        for (const cos::Object& element : page_annots(document, page.dict)) {
            const cos::SharedObject annot = cos::resolve_object(document, element);
            const cos::Dictionary* dict = dictionary_of(*annot);
            if (!dict) continue;
            // Either flag hides the item: /F 2 and /F 32 are passed over, /F 256 is not.
            if ((flags_value(document, *dict) & 0xFF & (kFlagHidden | kFlagNoView)) != 0) continue;
            if (is_fill_sign_item(document, *dict)) return true;
        }
    }
    return false;
}

}  // namespace ts::annot
