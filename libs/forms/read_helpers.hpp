#pragma once
// Small read-only helpers shared by the field reader, the action reader and
// the form operations. None of them changes the document or fails: malformed
// input gives nothing, an empty list or false.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"
#include "cos/object_dictionary.hpp"
#include "forms/stream_texts.hpp"

namespace ts::forms {

struct ReferenceHash {
    std::size_t operator()(const cos::Reference& r) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{r.number} << 16) | r.generation);
    }
};
using ReferenceSet = std::unordered_set<cos::Reference, ReferenceHash>;

// A parent chain is followed through at most this many ancestors.
inline constexpr std::size_t kMaxParentSteps = 63;

// A String's decoded text or a Name's text; nothing for other kinds
// (references are not followed).
std::optional<std::string> object_text(const cos::Object& object);
// `preferred` when present, else object_text of the resolved object.
std::optional<std::string> object_text_or(const cos::Document& document,
                                          std::optional<std::string> preferred,
                                          const cos::Object& object);

// The texts of a value entry (/V, /DV), resolved first: an array's string
// and name items; a single string or name ("Off" gives no text); a stream's
// decoded text string; nothing else.
std::vector<std::string> field_value_texts(const cos::Document& document, const cos::Object* value,
                                           StreamTexts& streams);

// A copy of the catalog's /AcroForm dictionary (a stream's dictionary also
// serves); nothing when /Root is not a reference or either is of another kind.
std::optional<cos::Dictionary> find_acroform(const cos::Document& document);

// The page references in page order, from the one page list. A page written
// directly into /Kids has object number 0.
std::vector<cos::Reference> page_ref_list(const cos::Document& document);

// The top-most ancestor of the object reached through /Parent, or nothing
// when the chain loops, needs more than kMaxParentSteps steps, or meets a
// reference in `known`.
std::optional<cos::Reference> unlisted_field_root(const cos::Document& document,
                                                  std::uint32_t number, std::uint16_t generation,
                                                  const ReferenceSet& known);

// Whether a decoded appearance stream draws anything: a failed decode counts
// as content; otherwise any byte that is not ASCII white space.
bool stream_has_content(const cos::PdfResult<cos::Bytes>& decoded);

// A copy of an Array's items; nothing for other kinds.
std::optional<cos::Array> array_items(const cos::Object& object);

// An Integer, or a finite integral Real (truncated, saturating), after
// following a reference.
std::optional<std::int64_t> object_integer(const cos::Document& document,
                                           const cos::Object& object);

// The entry under `key` followed once, as a copy of its dictionary (a
// stream's counts); an empty dictionary when it is missing or of another kind.
cos::Dictionary dictionary_entry(const cos::Document& document, const cos::Dictionary& dict,
                                 std::string_view key);

// The object itself, or the object a reference names (kept alive by
// `holder`), without copying; nullptr for a reference to nothing.
const cos::Object* resolved(const cos::Document& document, const cos::Object& object,
                            cos::SharedObject& holder);

}  // namespace ts::forms
