/*
 * Decides whether form fields read from one document state can be kept for another. Checks on the
 * whole file come first; then the change tables of both states are walked together by object
 * number. Matching entries are passed over, and the rest are loaded from both states and compared
 * as dictionaries without the ignored keys. A doubt, such as a failed load or too many
 * differences, gives false, which costs a fresh read instead of stale fields.
 */
#include "engine/field_carry.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace ts::engine {
namespace {

// Entries of a page that neither the inspection's form reading, the form
// field reader nor the signature search reads.
constexpr std::array<std::string_view, 1> kEntriesFieldsIgnore = {"Rotate"};

bool ignored(std::string_view key) {
    return std::find(kEntriesFieldsIgnore.begin(), kEntriesFieldsIgnore.end(), key) !=
           kEntriesFieldsIgnore.end();
}

bool same_entry(const cos::ChangedEntry* a, const cos::ChangedEntry* b) {
    // With one side missing, the object was changed in one state alone: not the same entry, though
    // its content may still prove equal later.
    if (!a || !b) return a == b;
    return a->kind == b->kind && a->generation == b->generation && a->object == b->object;
}

// Both dictionaries, with the same entries in the same order once the
// ignored ones are left out.
bool equal_but_ignored(const cos::Object& a, const cos::Object& b) {
    const cos::Dictionary* left = a.as_dict();
    const cos::Dictionary* right = b.as_dict();
    if (!left || !right) return false;
    auto i = left->entries.begin();
    auto j = right->entries.begin();
    while (true) {
        while (i != left->entries.end() && ignored(i->key)) ++i;
        while (j != right->entries.end() && ignored(j->key)) ++j;
        // Tested after the skipping, so a trailing ignored key does no harm: {Type, Rotate}
        // against {Type} has both sides at their end here and is equal.
        if (i == left->entries.end() || j == right->entries.end())
            return i == left->entries.end() && j == right->entries.end();
        if (i->key != j->key || !cos::objects_equal(i->value, j->value)) return false;
        ++i;
        ++j;
    }
}

}  // namespace

bool field_reads_unchanged(const cos::Document& read_from, const cos::Document& now) {
    if (read_from.identity != now.identity || read_from.file_bytes != now.file_bytes ||
        read_from.xref_index != now.xref_index || read_from.security != now.security ||
        read_from.security_changed || now.security_changed ||
        read_from.decode_limit != now.decode_limit ||
        !cos::objects_equal(cos::Object(read_from.trailer), cos::Object(now.trailer))) {
        return false;
    }
    std::size_t compared = 0;
    const auto differs_only_ignored = [&](std::uint32_t number) {
        // Counts just the objects whose entries differ, as matching ones don't get here. The 64th
        // is still compared; the 65th gives false without being loaded.
        if (++compared > kMaxComparedChanges) return false;
        const cos::PdfResult<cos::SharedObject> before = cos::load_object(read_from, number);
        const cos::PdfResult<cos::SharedObject> after = cos::load_object(now, number);
        return before && after && equal_but_ignored(**before, **after);
    };
    const auto& old_changes = read_from.changed_objects;
    const auto& new_changes = now.changed_objects;
    auto i = old_changes.begin();
    auto j = new_changes.begin();
    while (i != old_changes.end() || j != new_changes.end()) {
        std::uint32_t number = 0;
        const cos::ChangedEntry* before = nullptr;
        const cos::ChangedEntry* after = nullptr;
        // A merge that relies on ascending object numbers. With 10 and 12 changed before and 10
        // and 11 changed now, it visits 10 with both entries, 11 with `after` alone and 12 with
        // `before` alone.
        if (j == new_changes.end() || (i != old_changes.end() && i->first < j->first)) {
            number = i->first;
            before = &(i++)->second;
        } else if (i == old_changes.end() || j->first < i->first) {
            number = j->first;
            after = &(j++)->second;
        } else {
            number = i->first;
            before = &(i++)->second;
            after = &(j++)->second;
        }
        if (!same_entry(before, after) && !differs_only_ignored(number)) return false;
    }
    return true;
}

}  // namespace ts::engine
