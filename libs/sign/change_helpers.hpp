#pragma once
// The comparisons the classification of later changes is built from: entry
// lists without some keys, the AcroForm and the security store of a
// document, references listed by arrays, and whether a security-store object
// only extends what was signed.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"

namespace ts::sign {

using ObjectId = cos::Reference;

struct ObjectIdHash {
    std::size_t operator()(const ObjectId& id) const {
        return std::hash<std::uint64_t>{}(std::uint64_t{id.number} << 16 | id.generation);
    }
};
using ObjectIdSet = std::unordered_set<ObjectId, ObjectIdHash>;

enum class DssRole { Dss, Array, Stream, VriDictionary, VriEntry };

struct DssObject {
    ObjectId id;
    DssRole role;
};

inline constexpr std::size_t kMaxDssPops = 100'000;
inline constexpr std::size_t kMaxExtendedArray = 10'000;
inline constexpr unsigned kMaxExtendsDepth = 3;

using Entries = std::vector<cos::DictEntry>;

// Copies of the entries whose key is not among `keys`, sorted by key bytes
// (equal keys keep their order).
Entries entries_without_keys(const Entries& entries, std::initializer_list<std::string_view> keys);
// Without SigFlags and Fields, sorted the same way.
Entries comparable_acroform_entries(const Entries& entries);
// Same keys in the same order, values compared by value.
bool entries_equal(const Entries& a, const Entries& b);
std::optional<Entries> acroform_of_document(const cos::Document& document);
// The ids of the references an array (perhaps behind a reference) holds, in order.
std::vector<ObjectId> reference_list(const cos::Object* value, const cos::Document& document);
// None when an element is not a reference.
std::optional<ObjectIdSet> reference_set(const cos::Array& elements);
std::vector<DssObject> dss_object_ids(const cos::Document& document);
bool dss_object_well_formed(const cos::Document& document, const cos::Object& object, DssRole role);
bool object_extends(const cos::Document& current, const cos::Object& b,
                    const cos::Document& signed_version, const cos::Object& a, unsigned depth);
// Change classes in the order found; a class may repeat.
using Classes = std::vector<std::string_view>;

// The form's entries compared without /SigFlags and /Fields ("form fill"
// when they differ), then each field it lists now and did not list when
// signed, and "other changes" when it lost one.
Classes classify_acroform_change(const cos::Document& current, const cos::Document& signed_version,
                                 const Entries& current_entries,
                                 const std::optional<Entries>& signed_entries);
// The classes of a list of references that changed: each member gained by
// `gained`, and `lost` once when a member is gone.
Classes list_changes(std::span<const ObjectId> now, std::span<const ObjectId> then,
                     const cos::Document& current,
                     std::string_view (*gained)(const cos::Document&, const ObjectId&),
                     std::string_view lost);

}  // namespace ts::sign
