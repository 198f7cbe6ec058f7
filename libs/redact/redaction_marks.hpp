#pragma once
// Redact annotations read back as plain records, one per mark and page, so
// that applying, removing and drawing marks all see the same marks. Readers
// here never fail: unusable values take their defaults.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"

namespace ts::redact {

using Rgb = std::array<double, 3>;

enum class MarkFont : std::uint8_t { Helvetica = 0, Times = 1, Courier = 2 };

struct RedactionMark {
    std::uint64_t page = 0;        // zero-based, in collect_pages order
    cos::Reference annotation;     // the Redact annotation object
    std::vector<cos::Rect> rects;  // normalised, default user space; never empty
    std::optional<Rgb> fill;       // from /IC, not clamped
    std::string overlay_text;
    MarkFont font = MarkFont::Helvetica;
    double font_size = 0;     // 0: chosen when drawing; may be infinite
    Rgb text_color{1, 0, 0};  // not clamped
    std::uint8_t align = 1;   // 0 left, 1 centred, 2 right
    bool repeat = false;
};

// Font, size and colour of an overlay text as a /DA string gives them.
struct MarkTextStyle {
    MarkFont font = MarkFont::Helvetica;
    double font_size = 0;
    Rgb text_color{1, 0, 0};
};

// Marks in page order and, within a page, in /Annots order; an annotation
// two pages list gives a mark for each.
std::vector<RedactionMark> read_redaction_marks(const cos::Document& document);

// The entries of the page's /Annots array as stored (references stay
// references); empty when there is no array.
std::vector<cos::Object> page_annotations(const cos::Document& document,
                                          const cos::Dictionary& page);

// One element of a page's /Annots with the annotation it stands for, whether
// the element is a reference or the dictionary written in place: every tool
// that removes or counts annotations reads them through this.
struct PageAnnotation {
    cos::Object element;               // as stored
    std::optional<cos::Reference> id;  // set when the element is a reference
    cos::SharedObject object;          // the annotation (the element itself when direct)

    // The annotation's dictionary (a stream's counts); null for anything else.
    const cos::Dictionary* dict() const;
    // The /Subtype name; empty when there is none.
    std::string_view subtype() const;
};

std::vector<PageAnnotation> read_page_annotations(const cos::Document& document,
                                                  const cos::Dictionary& page);

// Exactly four finite numbers (entries may be references), normalised.
std::optional<cos::Rect> read_annotation_rect(const cos::Document& document,
                                              const cos::Object* value);

// The /DA tokens "g", "rg" and "Tf" read left to right; others are ignored.
MarkTextStyle read_default_appearance(std::string_view bytes);

}  // namespace ts::redact
