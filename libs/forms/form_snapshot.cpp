/*
 * Keeps one reading of a document's form and patches it after edits instead of reading everything
 * again. form_snapshot takes the last memo, lets brought_up_to_date try to patch it, falls back to
 * read_whole when that gives null, and keeps the result for the next call. A memo ties the
 * snapshot to the document state it was read from and to a map from object number to the /Fields
 * entry that loaded it, so a changed number leads to the entry to read again. Memos and fields are
 * shared as const: an update works on copies, and earlier holders keep what they had.
 */
#include "forms/form_snapshot.hpp"

#include <algorithm>
#include <limits>
#include <optional>

#include "base/cancel_scope.hpp"
#include "cos/snapshot.hpp"
#include "forms/field_tree.hpp"
#include "forms/field_tree_reading.hpp"

namespace ts::forms {

namespace {

using NameIndex = std::unordered_map<std::string, std::vector<std::size_t>>;

// The /Fields entry whose reading loaded a number; kOutsideEntries for a
// number loaded outside the entries or by more than one.
using ReadOwners = std::unordered_map<std::uint32_t, std::uint32_t>;
constexpr std::uint32_t kOutsideEntries = std::numeric_limits<std::uint32_t>::max();
// Owners found since the last whole reading are kept apart, so an update
// copies only them; past this many they join the rest.
constexpr std::size_t kMaxRecentOwners = 512;

// The fields of the entry `ref` stand in the snapshot from `first` up to but not including `end`:
// three fields starting at position 4 give first 4 and end 7.
struct EntrySpan {
    cos::Reference ref;
    std::size_t first = 0;
    std::size_t end = 0;
};

// Compares control blocks, not addresses. The weak pointer keeps the control block alive, so a new
// object that lands on a freed address does not pass for the old one. Two empty pointers count as
// the same.
template <class T>
bool same_owner(const std::weak_ptr<const T>& kept, const std::shared_ptr<const T>& now) {
    return !kept.owner_before(now) && !now.owner_before(kept);
}

struct FormMemo {
    std::shared_ptr<const FormSnapshot> snapshot;
    std::shared_ptr<const cos::DocumentSnapshot> state;
    // The weak pointers only identify the sources the reading came from; they do not themselves
    // keep them alive.
    std::weak_ptr<const cos::Bytes> bytes;
    std::size_t file_length = 0;
    std::weak_ptr<const cos::XrefIndex> index;
    std::weak_ptr<const crypt::SecurityHandler> security;
    std::uint64_t decode_limit = 0;
    std::shared_ptr<const FieldTreeContext> context;
    std::shared_ptr<const std::vector<EntrySpan>> entries;
    // Shared by successive memos and so never changed in place; recent_owners is the part that
    // each memo copies.
    std::shared_ptr<const ReadOwners> owners;
    ReadOwners recent_owners;
    // False bars patching: once anything has changed, an incomplete reading is replaced by a whole
    // one.
    bool complete = false;

    bool same_sources(const cos::Document& document) const {
        return document.file_length == file_length && document.decode_limit == decode_limit &&
               same_owner(bytes, document.file_bytes) && same_owner(index, document.xref_index) &&
               same_owner(security, document.security);
    }
    // The recent owners are asked first and win over an older answer for the same number. No value
    // means that no recorded reading loaded the number.
    std::optional<std::uint32_t> owner_of(std::uint32_t number) const {
        if (const auto found = recent_owners.find(number); found != recent_owners.end())
            return found->second;
        if (const auto found = owners->find(number); found != owners->end()) return found->second;
        return std::nullopt;
    }
    void note_sources(const cos::Document& document) {
        bytes = document.file_bytes;
        file_length = document.file_length;
        index = document.xref_index;
        security = document.security;
        decode_limit = document.decode_limit;
    }
};

// A second, different owner turns the number into kOutsideEntries for good: loaded by entry 0 and
// then by entry 3, number 12 belongs to neither, and its change calls for a whole reading.
void note_owner(ReadOwners& owners, std::uint32_t number, std::uint32_t owner) {
    const auto [found, added] = owners.try_emplace(number, owner);
    if (!added && found->second != owner) found->second = kOutsideEntries;
}

// Walking the fields in order keeps each name's positions ascending. Fields that share a name
// share one list, so names at positions 3 and 4 give {3, 4}.
std::shared_ptr<const NameIndex> index_names(const FormSnapshot& snapshot) {
    auto names = std::make_shared<NameIndex>();
    names->reserve(snapshot.fields.size());
    for (std::size_t i = 0; i < snapshot.fields.size(); ++i) {
        (*names)[snapshot.fields[i]->name].push_back(i);
    }
    return names;
}

std::shared_ptr<const FormMemo> read_whole(const cos::Document& document) {
    FieldTreeReading reading = read_field_tree(document);
    auto snapshot = std::make_shared<FormSnapshot>();
    snapshot->unlisted_count = reading.form.unlisted_count;
    snapshot->fields.reserve(reading.form.fields.size());
    for (FormField& field : reading.form.fields) {
        // Counted before the move on the next line, which leaves `field` without its contents.
        if (has_calculation(field)) ++snapshot->calculated_count;
        snapshot->fields.push_back(std::make_shared<const FormField>(std::move(field)));
    }
    snapshot->by_name = index_names(*snapshot);

    auto memo = std::make_shared<FormMemo>();
    memo->snapshot = std::move(snapshot);
    // The state that the next call compares the document with to find which objects changed.
    memo->state = std::make_shared<const cos::DocumentSnapshot>(cos::snapshot_state(document));
    memo->note_sources(document);
    memo->context = std::move(reading.context);
    memo->complete = reading.complete;
    auto entries = std::make_shared<std::vector<EntrySpan>>();
    auto owners = std::make_shared<ReadOwners>();
    entries->reserve(reading.entries.size());
    for (std::size_t e = 0; e < reading.entries.size(); ++e) {
        const FieldTreeEntry& entry = reading.entries[e];
        entries->push_back({entry.ref, entry.first, entry.end});
        for (const std::uint32_t number : entry.reads)
            note_owner(*owners, number, static_cast<std::uint32_t>(e));
    }
    // Assigned outright and after the entries, so a number that was loaded both by an entry and
    // outside them ends as kOutsideEntries.
    for (const std::uint32_t number : reading.other_reads) (*owners)[number] = kOutsideEntries;
    memo->entries = std::move(entries);
    memo->owners = std::move(owners);
    return memo;
}

// Whether a field read again stands where it stood: same object and name,
// same widgets on the same places, so the names' index and the tab order
// still hold.
bool stands_as_before(const FormField& before, const FormField& now) {
    // Values, flags and appearance states are not compared: they may differ, and the new reading
    // supplies them.
    if (before.object != now.object || before.name != now.name ||
        before.widgets.size() != now.widgets.size())
        return false;
    for (std::size_t w = 0; w < now.widgets.size(); ++w) {
        const FieldWidget& a = before.widgets[w];
        const FieldWidget& b = now.widgets[w];
        if (a.object != b.object || a.page != b.page || a.rect != b.rect) return false;
    }
    return true;
}

// The memo brought up to the document as it is now by reading again the
// entries whose objects changed; nothing when a whole reading is needed.
std::shared_ptr<const FormMemo> brought_up_to_date(const std::shared_ptr<const FormMemo>& memo,
                                                   const cos::Document& document) {
    if (!memo->same_sources(document)) return nullptr;
    std::optional<cos::ChangesSince> changed = cos::changes_since(*memo->state, document);
    if (!changed) return nullptr;
    // Nothing changed, so the same memo and snapshot serve again. This stands before the test of
    // `complete`, so even an incomplete reading is reused until an edit.
    if (changed->numbers.empty()) return memo;
    if (!memo->complete) return nullptr;
    std::vector<std::uint32_t> touched;
    for (const std::uint32_t number : changed->numbers) {
        const std::optional<std::uint32_t> owner = memo->owner_of(number);
        // No reading loaded this number, so its change cannot have altered the result. A new
        // object starts to matter only when one that was loaded comes to refer to it, and that one
        // is in the list too.
        if (!owner) continue;
        if (*owner == kOutsideEntries) return nullptr;
        touched.push_back(*owner);
    }
    // The page list is shared with an earlier walk that this reading may
    // not have loaded the page-tree nodes for.
    if (cos::shared_pages(document) != memo->context->page_list) return nullptr;
    // An edit often changes several objects of one entry. Sorting and dropping repeats turns {3,
    // 1, 3} into {1, 3}, so each entry is read once.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());

    auto updated = std::make_shared<FormMemo>(*memo);
    updated->state = std::make_shared<const cos::DocumentSnapshot>(std::move(changed->now));
    // The fields stand, but the memo still moves on to the new state, so the next comparison
    // starts from here.
    if (touched.empty()) return updated;
    // Copies the pointers, not the fields; only the slots of touched entries are replaced below.
    auto snapshot = std::make_shared<FormSnapshot>(*memo->snapshot);
    for (const std::uint32_t e : touched) {
        const EntrySpan& entry = (*memo->entries)[e];
        std::vector<std::uint32_t> reads;
        bool complete = false;
        std::vector<FormField> fresh =
            reread_field_entry(document, *memo->context, entry.ref, reads, complete);
        // A different number of fields would shift every later entry's span and the positions in
        // by_name, neither of which is rebuilt here.
        if (!complete || fresh.size() != entry.end - entry.first) return nullptr;
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            std::shared_ptr<const FormField>& slot = snapshot->fields[entry.first + i];
            if (!stands_as_before(*slot, fresh[i])) return nullptr;
            // The tab order comes from the earlier reading. Copying it by position is right only
            // because stands_as_before has just matched the widgets one by one.
            for (std::size_t w = 0; w < fresh[i].widgets.size(); ++w)
                fresh[i].widgets[w].tab_index = slot->widgets[w].tab_index;
            // Each bool counts as 0 or 1. The old field's share goes first, while it is still in
            // the slot: a field that gains a calculation subtracts 0 and adds 1.
            snapshot->calculated_count -= has_calculation(*slot);
            snapshot->calculated_count += has_calculation(fresh[i]);
            slot = std::make_shared<const FormField>(std::move(fresh[i]));
        }
        for (const std::uint32_t number : reads) {
            if (updated->owner_of(number) != e) note_owner(updated->recent_owners, number, e);
        }
    }
    if (updated->recent_owners.size() > kMaxRecentOwners) {
        // Merged into a new map, because memos made earlier may still share the old one.
        auto owners = std::make_shared<ReadOwners>(*memo->owners);
        for (const auto& [number, owner] : updated->recent_owners) (*owners)[number] = owner;
        updated->owners = std::move(owners);
        updated->recent_owners.clear();
    }
    // Set only after every entry has passed; a null return above leaves the kept memo as it was.
    updated->snapshot = std::move(snapshot);
    return updated;
}

}  // namespace

// The span points into by_name, so it is valid only while that index lives. An unknown name gives
// an empty span.
std::span<const std::size_t> FormSnapshot::named(std::string_view name) const {
    const auto found = by_name->find(std::string(name));
    if (found == by_name->end()) return {};
    return found->second;
}

FormFields FormSnapshot::copy() const {
    FormFields form;
    form.unlisted_count = unlisted_count;
    form.fields.reserve(fields.size());
    for (const std::shared_ptr<const FormField>& field : fields) form.fields.push_back(*field);
    return form;
}

bool has_calculation(const FormField& field) {
    return !field.actions.calculation.is_none() || field.actions.calculate_script.has_value();
}

std::shared_ptr<const FormSnapshot> form_snapshot(const cos::Document& document) {
    cos::LayerMemo& kept = document.memos->form_reading;
    std::shared_ptr<const FormMemo> memo;
    // The cast is unchecked, so this slot must hold nothing but a FormMemo. An empty slot leads to
    // a whole reading.
    if (auto last = std::static_pointer_cast<const FormMemo>(kept.last())) {
        memo = brought_up_to_date(last, document);
    }
    if (!memo) memo = read_whole(document);
    // A reading given up part way is not kept for anyone else.
    if (base::cancel_requested()) return memo->snapshot;
    kept.keep(memo);
    return memo->snapshot;
}

// Copies every field, so the cost grows with the form; callers that only look can use
// form_snapshot and share its fields.
FormFields read_form_fields(const cos::Document& document) {
    return form_snapshot(document)->copy();
}

}  // namespace ts::forms
