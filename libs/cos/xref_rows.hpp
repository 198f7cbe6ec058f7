#pragma once
// The entry in force for each number of a document's cross-reference index,
// resolved once into one flat array indexed by number, so that a look-up is
// a load rather than a search of the sections and a decode of the row.
// Built on the first look-up and read without locks from then on; shared by
// a document's copies, which read the same index and file.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cos/once_gate.hpp"
#include "cos/xref.hpp"

namespace ts::cos {

class XrefRows {
  public:
    // The entry in force for `number`, as xref_entry(*index, number, file).
    // Inline, so that a look-up in built rows costs a few loads.
    std::optional<XrefEntry> entry(const std::shared_ptr<const XrefIndex>& index, FileSpan file,
                                   std::uint32_t number) {
        if (!ready_for(index, file)) return xref_entry(*index, number, file);
        return number < rows_.size() ? entry_of(rows_[number]) : std::nullopt;
    }
    // Ascending numbers whose entry in force is InUse or Compressed, as
    // xref_object_numbers(*index, file).
    std::vector<std::uint32_t> object_numbers(const std::shared_ptr<const XrefIndex>& index,
                                              FileSpan file);

    // How many numbers, from 0, the array holds: none when the index lists
    // numbers too sparse to be held by number.
    std::size_t held_numbers(const std::shared_ptr<const XrefIndex>& index, FileSpan file) {
        return ready_for(index, file) ? rows_.size() : 0;
    }

  private:
    // 16 bytes: the entry, or none for a number the index does not list.
    struct Row {
        std::uint64_t value = 0;  // InUse: offset; Compressed: stream << 32 | index
        std::uint16_t generation = 0;
        std::uint8_t kind = 0;  // 0: none, else 1 + XrefEntry::Kind
    };
    static Row row_of(const std::optional<XrefEntry>& entry);
    static std::optional<XrefEntry> entry_of(const Row& row) {
        switch (row.kind) {
            case 1 + static_cast<std::uint8_t>(XrefEntry::Kind::Free):
                return XrefEntry::free(row.generation);
            case 1 + static_cast<std::uint8_t>(XrefEntry::Kind::InUse):
                return XrefEntry::in_use(row.value, row.generation);
            case 1 + static_cast<std::uint8_t>(XrefEntry::Kind::Compressed):
                return XrefEntry::compressed(static_cast<std::uint32_t>(row.value >> 32),
                                             static_cast<std::uint32_t>(row.value));
            default:
                return std::nullopt;
        }
    }

    // Whether the array was built for this index and file; builds it on the
    // first call.
    bool ready_for(const std::shared_ptr<const XrefIndex>& index, FileSpan file) {
        if (!built_.passed()) build_once(index, file);
        return complete_ && index_.get() == index.get() && file_.data() == file.data() &&
               file_.size() == file.size();
    }
    void build_once(const std::shared_ptr<const XrefIndex>& index, FileSpan file);
    void build(const std::shared_ptr<const XrefIndex>& index, FileSpan file);

    // Passed, with everything below set, once by the first caller.
    OnceGate built_;
    std::shared_ptr<const XrefIndex> index_;
    FileSpan file_;
    // Rows for the numbers from 0; past them the index lists nothing, or
    // (when !complete_) numbers too sparse to hold by number.
    std::vector<Row> rows_;
    bool complete_ = false;
};

}  // namespace ts::cos
