#pragma once
// Reading one cross-reference section (a table or a stream) at an offset,
// either into the map form or into the lazy form.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "cos/xref.hpp"

namespace ts::cos {

// What a section gives besides its entries.
struct SectionRead {
    Dictionary trailer;
    bool is_stream = false;
};

struct LazySection {
    XrefSectionPart part;
    Dictionary trailer;
    bool is_stream = false;
    // Each row's entry in reading order, as subsection_entry reads it.
    std::vector<XrefRow> rows;
};

// The map form reads at most this many entries over a whole chain, so a small
// compressed stream (or a long /Prev chain of them) cannot demand unbounded
// memory; beyond it the file is rebuilt by scanning instead.
inline constexpr std::uint64_t kMapEntryBudget = 5'000'000;

struct EntryBudget {
    std::uint64_t remaining = kMapEntryBudget;

    // Takes `count` entries; false (and nothing taken) when they do not fit.
    bool take(std::uint64_t count) {
        if (count > remaining) return false;
        remaining -= count;
        return true;
    }
};
PdfError budget_exceeded(std::uint64_t offset);

// Lazy form budgets over all parts of a chain.
inline constexpr std::uint64_t kLazyEntryLimit = 2'000'000;
inline constexpr std::uint64_t kLazyDataLimit = 67'108'864;

// Reads the table or stream at `offset`, adding its entries to `section`.
PdfResult<SectionRead> read_section_into_map(const SharedFile& file, std::uint64_t decode_limit,
                                             std::uint64_t offset, XrefMapBuilder& section,
                                             EntryBudget& budget,
                                             std::vector<std::string>& warnings);

// Reads the section at `offset` in the lazy form; nothing when the section
// cannot be kept that way (the map form then reads the whole chain).
PdfResult<std::optional<LazySection>> read_section_lazy(const SharedFile& file,
                                                        std::uint64_t decode_limit,
                                                        std::uint64_t offset);

}  // namespace ts::cos
