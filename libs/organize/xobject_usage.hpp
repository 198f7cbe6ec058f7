#pragma once
// Which XObjects the pages of a new document draw, so that XObject
// dictionaries shared with pages left behind can be cut down to the names
// still drawn. Anything the analysis cannot follow (undecodable content,
// Type3 fonts, forms nested too deep) keeps its dictionaries whole, and an
// analysis that runs out of budget prunes nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "cos/document.hpp"
#include "organize/object_copy.hpp"
#include "organize/organize_error.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {

inline constexpr std::uint64_t kReachableBudget = 10000;
inline constexpr std::uint32_t kMaxFormDepth = 8;
inline constexpr std::size_t kMaxFontEntries = 10000;
inline constexpr std::size_t kUsageDecodeLimit = 1073741824;

// kind 0: an indirect XObject dictionary (its own number); kind 1: held by an
// indirect resources dictionary or by a form (their number); kind 2: held by
// resources that a page holds directly (the page's number).
struct XObjectDictKey {
    std::uint32_t kind = 0;
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    friend bool operator==(const XObjectDictKey&, const XObjectDictKey&) = default;
};

struct XObjectDictKeyHash {
    std::size_t operator()(const XObjectDictKey& key) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{key.kind} << 48) ^
                                          (std::uint64_t{key.number} << 16) ^ key.generation);
    }
};

using NameSet = std::unordered_set<std::string>;

// One reading of a form: the same form read again with the same resources
// at the same depth finds the same names, so it is read once.
struct FormReading {
    cos::Reference form;
    XObjectDictKey owner;
    std::uint32_t depth = 0;
    friend bool operator==(const FormReading&, const FormReading&) = default;
};

struct FormReadingHash {
    std::size_t operator()(const FormReading& reading) const noexcept {
        return ReferenceHash{}(reading.form) * 31 + XObjectDictKeyHash{}(reading.owner) * 7 +
               reading.depth;
    }
};

struct XObjectUsage {
    const cos::Document* document = nullptr;
    std::unordered_map<XObjectDictKey, NameSet, XObjectDictKeyHash> used_names;
    std::unordered_set<XObjectDictKey, XObjectDictKeyHash> kept_whole;
    ReferenceSet visited;
    ReferenceSet visited_type3;
    std::uint64_t budget = kReachableBudget;
    bool gave_up = false;
    std::unordered_set<FormReading, FormReadingHash> forms_read;

    explicit XObjectUsage(const cos::Document& target) : document(&target) {}
};

// The page's content (all of its streams within one budget) and the forms
// it draws.
void record_page_xobject_uses(XObjectUsage& usage, const PageRef& page);

// The names drawn by `content` from the XObject dictionary of `resources`,
// and, below, by the forms it draws.
void record_xobject_uses(XObjectUsage& usage, std::span<const std::uint8_t> content,
                         const cos::Dictionary& resources, XObjectDictKey owner,
                         std::uint32_t depth);

void keep_whole_xobject_dictionary(XObjectUsage& usage, const cos::Dictionary& resources,
                                   XObjectDictKey owner);
// Type3 fonts draw with content that is not read here: what their
// resources reach is kept whole.
void keep_type3_font_resources(XObjectUsage& usage, const cos::Dictionary& resources,
                               XObjectDictKey owner);
// Keeps whole every dictionary the value reaches, within the budget.
void mark_reachable_kept(XObjectUsage& usage, const cos::Object& start);

// Removes the names nobody draws from every dictionary seen in use.
OrganizeResult<void> prune_unused_xobjects(cos::Document& document, const XObjectUsage& usage);

// Removes the entries whose keys are not in `names`; gives how many.
std::uint64_t retain_named_entries(cos::Dictionary& dict, const NameSet& names);

OrganizeResult<void> set_object_resources(cos::Document& document, cos::Reference object,
                                          cos::Dictionary resources);

}  // namespace ts::organize
