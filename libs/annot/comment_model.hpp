#pragma once
// How comments are found: the page list, a page's /Annots, the lookup of a
// comment address (page index, raw /Annots position) and the writer of a
// page's annotation list, plus the small readers every operation shares.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/page_tree.hpp"

namespace ts::annot {

// Pages in document order, as cos::collect_pages lists them. A page written
// directly into /Kids has number 0 here until an operation that writes to
// it gives it an object of its own.
AnnotResult<std::vector<cos::Reference>> page_object_ids(const cos::Document& document);
// The same pages with their dictionaries, for readers; fails as above. The
// list is the document's shared one, not a copy.
using SharedPageEntries = std::shared_ptr<const std::vector<cos::PageEntry>>;
AnnotResult<SharedPageEntries> page_entries(const cos::Document& document);
// The same for an operation that stores into the chosen pages: a chosen
// page written into /Kids is given an object of its own first.
AnnotResult<std::vector<cos::PageEntry>> page_entries_for_writing(
    cos::Document& document, std::span<const std::uint64_t> pages);
// The object of the page at `page`, given one first when it is written into
// /Kids; NoSuchPage past the end.
AnnotResult<cos::Reference> page_id_for_writing(cos::Document& document, std::size_t page);

// The elements of a page's /Annots as they stand (references stay
// references), read in place: one array shared by many pages is not copied
// for each of them.
class PageAnnots {
  public:
    PageAnnots() = default;
    PageAnnots(cos::SharedObject holder, const cos::Array* array)
        : holder_(std::move(holder)), array_(array) {}

    const cos::Object* begin() const { return array_ ? array_->data() : nullptr; }
    const cos::Object* end() const { return array_ ? array_->data() + array_->size() : nullptr; }
    std::size_t size() const { return array_ ? array_->size() : 0; }
    bool empty() const { return size() == 0; }
    const cos::Object& operator[](std::size_t index) const { return (*array_)[index]; }
    std::vector<cos::Object> copy() const { return {begin(), end()}; }

  private:
    cos::SharedObject holder_;  // the array's object, or the page holding it
    const cos::Array* array_ = nullptr;
};

// Empty when the page has no /Annots array.
PageAnnots page_annots(const cos::Document& document, std::uint32_t page_number);
// The same for a page dictionary at hand (a page written into /Kids has no
// number to fetch it by); the dictionary must outlive the result.
PageAnnots page_annots(const cos::Document& document, const cos::Dictionary& page);

struct CommentIds {
    cos::Reference page;
    cos::Reference annot;
};

// The ids of the comment at that address. A direct annotation dictionary is
// made an object of its own first, and so is a page written into /Kids, so
// that the caller can change both with set_object.
AnnotResult<CommentIds> locate_comment(cos::Document& document, std::size_t page,
                                       std::size_t index);

// Stores the page's new annotation list: into the /Annots array object when
// the page refers to one, else directly into the page (removed when empty).
AnnotResult<void> write_page_annots(cos::Document& document, cos::Reference page,
                                    std::vector<cos::Object> annots);

// /F of the annotation object, 0 when absent or unusable.
std::int64_t annotation_flags(const cos::Document& document, std::uint32_t annot_number);
inline constexpr std::int64_t kFlagHidden = 2;
inline constexpr std::int64_t kFlagNoView = 32;
inline constexpr std::int64_t kFlagLocked = 128;

// A String (a PDF text string) or a Name (UTF-8) under the key, trimmed of
// NULs and white space; none when empty or of another kind.
std::optional<std::string> dict_text(const cos::Document& document, const cos::Dictionary& dict,
                                     std::string_view key);
// Every element of the array under the key as a float, 0 for non-numbers.
std::vector<float> dict_numbers(const cos::Document& document, const cos::Dictionary& dict,
                                std::string_view key);

void set_modified_date(cos::Dictionary& dict, const EditContext& context);
void dict_set_string(cos::Dictionary& dict, std::string_view key, std::string bytes, bool hex);

// Everything but links, widgets, pop-ups and the other non-comment kinds.
bool is_comment_subtype(std::string_view subtype);
bool is_fill_sign_item(const cos::Document& document, const cos::Dictionary& annot);
// Whether any annotation that is not hidden is a Fill & Sign item.
bool has_visible_fill_sign_items(const cos::Document& document);

}  // namespace ts::annot
