#pragma once
// A comment's normal appearance in an XFDF `appearance` element: the
// appearance stream and everything it reaches (resources, pictures, fonts)
// as a tree of DICT, STREAM, ARRAY, NAME, STRING, INT, FIXED, BOOL and NULL
// elements keyed by KEY, written in Base64. A stamp whose picture only its
// appearance holds (a custom stamp) thus keeps it through an export and an
// import.
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"

namespace ts::xfdf {

// At most this many bytes of appearance XML (before Base64) are written.
inline constexpr std::size_t kAppearanceLimit = 64u << 20;

// The element's text for the comment's /AP /N stream; none without one, or
// when it would exceed the limit.
std::optional<std::string> appearance_element_text(const cos::Document& document,
                                                   const cos::Dictionary& comment);

// The element's text made into new objects of the document: the reference
// of the normal appearance stream, or none for text that does not hold one
// (not Base64, not the tree above, nested too deep).
std::optional<cos::Reference> read_appearance_element(cos::Document& document,
                                                      std::string_view text);

// For a custom stamp (an icon "TSCustom…") whose appearance draws its
// picture, the entries that let this program draw it again: /TSPicture,
// /TSPictureImage and, for a page picture, /TSPictureSize.
void restore_custom_stamp_picture(const cos::Document& document, cos::Dictionary& comment,
                                  cos::Reference appearance);

}  // namespace ts::xfdf
