#pragma once
// Where an imported comment lands: stored on its page (a comment of the same
// /NM there is replaced in place), found again by /NM, given a pop-up; and
// the number lists that XFDF coordinates are written as.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"

namespace ts::xfdf {

// One import's view of the pages it places comments on. Each touched page's
// /Annots is read once into a working list with an /NM index, and written
// back once by `finish`, so n comments on a page cost n object loads, not n².
// The document-wide /NM index for finding reply parents is built on first
// need and dropped whenever a comment is stored.
class CommentPlacement {
  public:
    explicit CommentPlacement(cos::Document& document) : document_(document) {}

    cos::PdfResult<cos::Reference> store(cos::Reference page, cos::Dictionary comment);
    // Reads the document, so the pages must have been written by `finish`.
    std::optional<cos::Reference> find_by_name(const std::string& text);
    cos::PdfResult<void> append_to_page(cos::Reference page, std::uint32_t number);
    // Writes every touched page's /Annots as a direct array.
    cos::PdfResult<void> finish();

  private:
    struct Listed {
        cos::Object element;
        bool removed = false;
        bool kept = false;  // a locked comment or a Redact is never replaced
    };
    struct PageWork {
        cos::Reference page;
        bool is_dictionary = false;
        bool annots_direct = false;  // where appending is allowed
        bool rewrite = false;        // set once a comment is stored here
        std::vector<Listed> annots;
        std::unordered_map<std::string, std::vector<std::size_t>> by_name;
        std::map<cos::Reference, std::vector<std::size_t>> popups_by_parent;
    };

    PageWork& page_work(cos::Reference page);
    static void list_element(PageWork& work, cos::Object element,
                             const std::optional<cos::Dictionary>& dict);

    cos::Document& document_;
    std::map<std::uint32_t, PageWork> pages_;
    std::optional<std::unordered_map<std::string, cos::Reference>> names_;
};

cos::PdfResult<cos::Reference> store_imported_comment(cos::Document& document, cos::Reference page,
                                                      cos::Dictionary comment);
std::optional<cos::Reference> find_comment_by_name(const cos::Document& document,
                                                   std::string_view text);
cos::PdfResult<void> set_comment_popup(cos::Document& document, cos::Reference comment,
                                       std::uint32_t popup);
cos::PdfResult<void> append_to_page_annots(cos::Document& document, cos::Reference page,
                                           std::uint32_t number);

// Numbers cut at commas, semicolons and spaces; pieces that do not read are
// passed over. "inf" and "nan" read, so callers drop non-finite numbers.
std::vector<double> parse_number_list(std::string_view text);
// An integer, or a finite whole real (saturated); none for anything else.
std::optional<std::int64_t> whole_number(const cos::Object* value);
// One number in the syntax of parse_number_list, the whole text, untrimmed.
std::optional<double> parse_xfdf_number(std::string_view text);
cos::Object rect_array(double a, double b, double c, double d);

}  // namespace ts::xfdf
