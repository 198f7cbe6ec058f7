#include "engine/page_list.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "cos/page_tree.hpp"
#include "cos/value_equal.hpp"
#include "engine/page_as_drawn.hpp"
#include "inspect/page_records.hpp"

namespace ts::engine {

namespace {

// The document information dictionary, read in place; null without one.
const cos::Dictionary* info_dictionary(const cos::Document& document, cos::SharedObject& holder) {
    const cos::Object* value = cos::dict_get(document.trailer, "Info");
    if (!value) return nullptr;
    holder = cos::resolve_object(document, *value);
    return holder->as_dict();
}

// The information entry that reads back otherwise: a text the session holds
// and the saved file does not hold with the same bytes, or the other way
// round. Every save writes a /ModDate of its own.
std::optional<std::string> changed_info_entry(const cos::Document& session,
                                              const cos::Document& saved) {
    cos::SharedObject session_holder;
    cos::SharedObject saved_holder;
    const cos::Dictionary* before = info_dictionary(session, session_holder);
    const cos::Dictionary* after = info_dictionary(saved, saved_holder);
    if (!before) return std::nullopt;
    // A key is looked up once in a map: the first entry of a key is its value.
    std::unordered_map<std::string_view, const cos::Object*> read_entries;
    if (after) {
        for (const cos::DictEntry& entry : after->entries)
            read_entries.try_emplace(entry.key, &entry.value);
    }
    std::unordered_set<std::string_view> compared;
    for (const cos::DictEntry& entry : before->entries) {
        if (entry.key == "ModDate" || !compared.insert(entry.key).second) continue;
        const cos::SharedObject value = cos::resolve_object(session, entry.value);
        const auto found = read_entries.find(entry.key);
        const cos::Object* read = found == read_entries.end() ? nullptr : found->second;
        const cos::SharedObject read_value = read ? cos::resolve_object(saved, *read) : nullptr;
        const cos::PdfString* text = value->as_string();
        const cos::PdfString* read_text = read_value ? read_value->as_string() : nullptr;
        if (!text && !read_text) continue;
        if (!text || !read_text || text->bytes != read_text->bytes) return entry.key;
    }
    return std::nullopt;
}

std::optional<std::string> page_difference(const cos::Document& session,
                                           const cos::PageEntry& before, const cos::Document& saved,
                                           const cos::PageEntry& after) {
    if (cos::page_rotation(before.dict, session) != cos::page_rotation(after.dict, saved))
        return "rotation";
    if (cos::page_crop_box(before.dict, session) != cos::page_crop_box(after.dict, saved))
        return "page box";
    if (cos::page_user_unit(before.dict, session) != cos::page_user_unit(after.dict, saved))
        return "user unit";
    return std::nullopt;
}

// Whether an object the session changed reads back from the saved file as
// it was: values as the writer writes them (a whole real as an integer,
// a string in either form), leaving out the /ModDate each save gives the
// information dictionary and the /Length it gives a stream.
bool reads_back_equal(const cos::Object& changed, const cos::Object& saved) {
    constexpr cos::NumberMatch kWritten = cos::NumberMatch::AsWritten;
    const cos::Dictionary* left = changed.as_dict();
    const cos::Dictionary* right = saved.as_dict();
    if (!left || !right) return cos::values_equal(changed, saved, kWritten);
    auto dated = [](const cos::DictEntry& entry) { return entry.key == "ModDate"; };
    auto next = [&](const cos::Dictionary& dict, std::size_t at) {
        while (at < dict.entries.size() && dated(dict.entries[at])) ++at;
        return at;
    };
    std::size_t i = next(*left, 0);
    std::size_t j = next(*right, 0);
    for (; i < left->entries.size() && j < right->entries.size();
         i = next(*left, i + 1), j = next(*right, j + 1)) {
        if (left->entries[i].key != right->entries[j].key ||
            !cos::values_equal(left->entries[i].value, right->entries[j].value, kWritten))
            return false;
    }
    return i == left->entries.size() && j == right->entries.size();
}

// Two calls of std::max, not one over a list: inlined, and the same largest
// value taken in the same order.
bool nearly_equal(float a, float b) {
    return std::abs(a - b) <= 1e-5f * std::max(std::max(1.0f, std::abs(a)), std::abs(b));
}

// The same box, turn and size, but for the last bits of a float.
bool shown_alike(const inspect::PageShape& a, const inspect::SummaryPage& b) {
    for (std::size_t i = 0; i < a.box.size(); ++i) {
        if (!nearly_equal(a.box[i], b.box[i])) return false;
    }
    return a.rotation == b.rotation && nearly_equal(a.size[0], b.size[0]) &&
           nearly_equal(a.size[1], b.size[1]);
}

// Whether the page as the object layer holds it is drawn as it is shown:
// a save writes that page, and the readers parted ways where it is not.
bool drawn_as_shown(const cos::Document& document, const cos::PageEntry& listed,
                    const inspect::SummaryPage& shown) {
    const std::optional<render::PageEntry> entry = entry_as_drawn(document, listed);
    return entry && shown_alike(inspect::page_shape(*entry), shown);
}

}  // namespace

std::optional<std::string> page_list_mismatch(const cos::Document& document,
                                              const std::vector<inspect::SummaryPage>& shown) {
    const std::shared_ptr<const std::vector<cos::PageEntry>> shared = cos::shared_pages(document);
    const std::vector<cos::PageEntry>& listed = *shared;
    if (listed.size() != shown.size()) {
        return fmt::format(
            "its page tree holds {} page{} where {} {} shown, so saving could lose pages",
            listed.size(), listed.size() == 1 ? "" : "s", shown.size(),
            shown.size() == 1 ? "is" : "are");
    }
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (listed[i].number != shown[i].object.number ||
            listed[i].generation != shown[i].object.generation) {
            return fmt::format(
                "its page tree does not list page {} as it is shown, so an edit could change "
                "the wrong page",
                i + 1);
        }
    }
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (!drawn_as_shown(document, listed[i], shown[i])) {
            return fmt::format(
                "its page {} is shown with another box or turn than its page object holds, so "
                "saving could change how it is shown",
                i + 1);
        }
    }
    return std::nullopt;
}

std::expected<void, std::string> check_saved_document(const cos::Document& session,
                                                      const cos::Document& saved,
                                                      bool same_numbers) {
    const std::shared_ptr<const std::vector<cos::PageEntry>> listed_before =
        cos::shared_pages(session);
    const std::shared_ptr<const std::vector<cos::PageEntry>> listed_after =
        cos::shared_pages(saved);
    const std::vector<cos::PageEntry>& before = *listed_before;
    const std::vector<cos::PageEntry>& after = *listed_after;
    if (before.size() != after.size()) {
        return std::unexpected(fmt::format("the edit changed the page count from {} to {}",
                                           before.size(), after.size()));
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (same_numbers && before[i].number != after[i].number) {
            return std::unexpected(fmt::format("page {} reads back as another page object", i + 1));
        }
        if (auto differs = page_difference(session, before[i], saved, after[i])) {
            return std::unexpected(
                fmt::format("page {} reads back with another {}", i + 1, *differs));
        }
    }
    if (auto key = changed_info_entry(session, saved)) {
        return std::unexpected(
            fmt::format("the document information entry {} reads back differently", *key));
    }
    if (!same_numbers) return {};
    for (const auto& [number, change] : session.changed_objects) {
        if (change.kind != cos::ChangedEntry::Kind::Set) continue;
        if (!reads_back_equal(*change.object, *cos::get_object(saved, number))) {
            return std::unexpected(std::string("an edited object reads back without its change"));
        }
    }
    return {};
}

}  // namespace ts::engine
