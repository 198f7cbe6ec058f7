#pragma once
// The space audit: what takes up the bytes of a file, by kind of content.
// Each indirect object reached from the catalog and pages gets the first
// kind that reaches it and is measured by its written length.
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"

namespace ts::optimize {

enum class SpaceCategory : std::uint8_t {
    Images = 0,
    ContentStreams = 1,
    Fonts = 2,
    XObjectForms = 3,
    StructureInfo = 4,
    Bookmarks = 5,
    Thumbnails = 6,
    Comments = 7,
    Forms = 8,
    NamedDestinations = 9,
    ColorSpaces = 10,
    Shadings = 11,
    Patterns = 12,
    ExtendedGraphicsStates = 13,
    EmbeddedFiles = 14,
    DocumentOverhead = 15,
};
inline constexpr std::size_t kSpaceCategoryCount = 16;

// The label the dialog shows for the category.
std::string_view space_category_label(SpaceCategory category);

struct SpaceAuditRow {
    std::uint64_t bytes = 0;
    double percentage = 0;
    SpaceCategory category = SpaceCategory::Images;

    friend bool operator==(const SpaceAuditRow&, const SpaceAuditRow&) = default;
};

// Forms nested this deep are attributed whole, their resources included.
inline constexpr std::size_t kMaxAuditFormDepth = 64;
// Added to each measured object for its header, "endobj" and table entry.
inline constexpr std::uint64_t kAuditObjectOverhead = 40;

// The entries of the dictionary the value resolves to once; none otherwise.
std::optional<cos::Dictionary> dictionary_of_value(const cos::Document& document,
                                                   const cos::Object* value);

// The elements of the page's /Annots, resolved once, when that is an array.
std::vector<cos::Object> page_annotations(const cos::Document& document,
                                          const cos::Dictionary& page);

// The attribution of one audit: object number to the kind that reached it
// first.
class SpaceAttribution {
  public:
    explicit SpaceAttribution(const cos::Document& document) : document_(document) {}

    void audit_resources(const cos::Dictionary& resources, std::size_t depth);
    void attribute_objects(const cos::Object& value, SpaceCategory category);

    const std::unordered_map<std::uint32_t, SpaceCategory>& map() const { return map_; }

  private:
    const cos::Document& document_;
    std::unordered_map<std::uint32_t, SpaceCategory> map_;
};

// Every object the catalog and pages reach, with the kind that reached it
// first.
SpaceAttribution attribute_document(const cos::Document& document);

// Exactly 16 rows in category order, summing to the larger of the file
// length and the measured bytes. Never fails.
std::vector<SpaceAuditRow> audit_space_usage(const cos::Document& document,
                                             std::uint64_t file_length);

}  // namespace ts::optimize
