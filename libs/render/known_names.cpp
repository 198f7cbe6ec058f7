#include "render/known_names.hpp"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <array>
#include <cstdint>

namespace ts::render {

namespace {

// An open-addressed table of every name, built once: a lookup hashes the
// text once and compares it with one or two entries.
class KnownNames {
  public:
    KnownNames() {
        // MuPDF's names are the values of its enumeration, in its table's order.
#define PDF_MAKE_NAME(STRING, NAME) add(STRING, PDF_ENUM_NAME_##NAME);
#include <mupdf/pdf/name-table.h>
#undef PDF_MAKE_NAME
    }

    pdf_obj* find(std::string_view text) const {
        for (std::size_t at = hash(text) & kMask;; at = (at + 1) & kMask) {
            const Slot& slot = slots_[at];
            if (!slot.name) return nullptr;
            if (slot.text == text) return slot.name;
        }
    }

  private:
    static constexpr std::size_t kSlots = 4096;  // several times MuPDF's table
    static constexpr std::size_t kMask = kSlots - 1;

    struct Slot {
        std::string_view text;
        pdf_obj* name = nullptr;
    };

    static std::uint32_t hash(std::string_view text) {
        std::uint32_t value = 2166136261u;
        for (char c : text) value = (value ^ static_cast<unsigned char>(c)) * 16777619u;
        return value;
    }

    void add(std::string_view text, int value) {
        std::size_t at = hash(text) & kMask;
        while (slots_[at].name) at = (at + 1) & kMask;
        slots_[at] = {text, reinterpret_cast<pdf_obj*>(static_cast<std::intptr_t>(value))};
    }

    std::array<Slot, kSlots> slots_{};
};

}  // namespace

pdf_obj* known_pdf_name(std::string_view text) {
    static const KnownNames names;
    return names.find(text);
}

}  // namespace ts::render
