#pragma once
// The entry in force for each number of a document's cross-reference index,
// resolved once into one flat array indexed by number, so that a look-up is
// a load rather than a search of the sections and a decode of the row.
// Placed at the load from the rows the index's reader decoded, else built on
// the first look-up; read without locks from then on; shared by a
// document's copies, which read the same index and file.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cos/once_gate.hpp"
#include "cos/xref.hpp"

namespace ts::cos {

class XrefRows {
  public:
    XrefRows() = default;
    // Built at once from `as_read`, the rows of the lazy `index` as its
    // reader decoded them (CrossReference::rows_as_read), placed by number
    // without decoding the sections again; when `as_read` is empty, built on
    // the first look-up as by the default constructor.
    XrefRows(const std::shared_ptr<const XrefIndex>& index, FileSpan file,
             const std::vector<XrefSectionRows>& as_read);

    // The entry in force for `number`, as xref_entry(*index, number, file).
    // Inline, so that a look-up in built rows costs a few loads.
    std::optional<XrefEntry> entry(const std::shared_ptr<const XrefIndex>& index, FileSpan file,
                                   std::uint32_t number) {
        if (!ready_for(index, file)) return xref_entry(*index, number, file);
        return number < rows_.size() ? rows_[number].entry() : std::nullopt;
    }
    // Ascending numbers whose entry in force is InUse or Compressed, as
    // xref_object_numbers(*index, file).
    std::vector<std::uint32_t> object_numbers(const std::shared_ptr<const XrefIndex>& index,
                                              FileSpan file);

    // The array itself, for callers that compare two indexes row by row;
    // none when the index's numbers are not held by number.
    const std::vector<XrefRow>* held_rows(const std::shared_ptr<const XrefIndex>& index,
                                          FileSpan file) {
        return ready_for(index, file) ? &rows_ : nullptr;
    }

    // How many numbers, from 0, the array holds: none when the index lists
    // numbers too sparse to be held by number.
    std::size_t held_numbers(const std::shared_ptr<const XrefIndex>& index, FileSpan file) {
        return ready_for(index, file) ? rows_.size() : 0;
    }

  private:
    // Whether the array was built for this index and file; builds it on the
    // first call.
    bool ready_for(const std::shared_ptr<const XrefIndex>& index, FileSpan file) {
        if (!built_.passed()) build_once(index, file);
        return complete_ && index_.get() == index.get() && file_.data() == file.data() &&
               file_.size() == file.size();
    }
    void build_once(const std::shared_ptr<const XrefIndex>& index, FileSpan file);
    void build(const std::shared_ptr<const XrefIndex>& index, FileSpan file,
               const std::vector<XrefSectionRows>& as_read);
    // Sets each number's row from the sections' rows as read, oldest section
    // first, so that the newest entry of a number is the one in force.
    void place(const XrefSections& sections, const std::vector<XrefSectionRows>& as_read);

    // Passed, with everything below set, once by the first caller.
    OnceGate built_;
    std::shared_ptr<const XrefIndex> index_;
    FileSpan file_;
    // Rows for the numbers from 0; past them the index lists nothing, or
    // (when !complete_) numbers too sparse to hold by number.
    std::vector<XrefRow> rows_;
    bool complete_ = false;
};

}  // namespace ts::cos
