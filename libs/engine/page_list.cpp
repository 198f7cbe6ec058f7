#include "engine/page_list.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "cos/page_tree.hpp"
#include "cos/writer.hpp"
#include "engine/page_as_drawn.hpp"
#include "engine/session_refresh.hpp"
#include "inspect/page_records.hpp"

namespace ts::engine {

namespace {

// The keys of the document information dictionary, in file order.
std::vector<std::string> info_keys(const cos::Document& document) {
    std::vector<std::string> keys;
    const cos::Object* value = cos::dict_get(document.trailer, "Info");
    const std::optional<cos::Dictionary> info =
        value ? cos::resolve_dict(document, *value) : std::nullopt;
    if (!info) return keys;
    for (const cos::DictEntry& entry : info->entries) keys.push_back(entry.key);
    return keys;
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

// An object as the file holds it once written: reals read back as the
// writer writes them (a whole one as an integer), everything else as it is.
bool written_as(const cos::Object& changed, const cos::Object& saved);

bool dictionaries_written_as(const cos::Dictionary& changed, const cos::Dictionary& saved) {
    if (changed.entries.size() != saved.entries.size()) return false;
    for (std::size_t i = 0; i < changed.entries.size(); ++i) {
        if (changed.entries[i].key != saved.entries[i].key ||
            !written_as(changed.entries[i].value, saved.entries[i].value))
            return false;
    }
    return true;
}

bool written_as(const cos::Object& changed, const cos::Object& saved) {
    if (const double* real = changed.as_real())
        return cos::objects_equal(cos::real_as_written(*real), saved);
    if (const cos::Array* left = changed.as_array()) {
        const cos::Array* right = saved.as_array();
        return right && std::ranges::equal(*left, *right, written_as);
    }
    if (const cos::Dictionary* left = changed.as_dict()) {
        const cos::Dictionary* right = saved.as_dict();
        return right && dictionaries_written_as(*left, *right);
    }
    if (changed.as_string() && saved.as_string()) {
        // The writer may store a text string in another encoding (UTF-16 with
        // its mark for text beyond PDFDocEncoding): compare the bytes written.
        cos::Bytes left, right;
        return cos::write_object(changed, left).has_value() &&
               cos::write_object(saved, right).has_value() && left == right;
    }
    return cos::objects_equal(changed, saved);
}

// Stream data is compared as written; the /Length the writer sets is not,
// nor the /ModDate each save gives the information dictionary.
bool reads_back_equal(const cos::Object& changed, const cos::Object& saved) {
    const cos::Dictionary* left_dict = changed.as_dict();
    const cos::Dictionary* right_dict = saved.as_dict();
    if (left_dict && right_dict) {
        cos::Dictionary left = *left_dict;
        cos::Dictionary right = *right_dict;
        cos::dict_remove(left, "ModDate");
        cos::dict_remove(right, "ModDate");
        return dictionaries_written_as(left, right);
    }
    const cos::Stream* a = changed.as_stream();
    const cos::Stream* b = saved.as_stream();
    if (!a || !b) return written_as(changed, saved);
    cos::Dictionary left = a->dict;
    cos::Dictionary right = b->dict;
    cos::dict_remove(left, "Length");
    cos::dict_remove(right, "Length");
    return dictionaries_written_as(left, right) &&
           std::ranges::equal(a->raw_bytes(), b->raw_bytes());
}

bool nearly_equal(float a, float b) {
    return std::abs(a - b) <= 1e-5f * std::max({1.0f, std::abs(a), std::abs(b)});
}

// The same box, turn and size, but for the last bits of a float.
bool shown_alike(const inspect::SummaryPage& a, const inspect::SummaryPage& b) {
    for (std::size_t i = 0; i < a.box.size(); ++i) {
        if (!nearly_equal(a.box[i], b.box[i])) return false;
    }
    return a.rotation == b.rotation && nearly_equal(a.size[0], b.size[0]) &&
           nearly_equal(a.size[1], b.size[1]);
}

// Whether the page as the object layer holds it is drawn as it is shown:
// a save writes that page, and the readers parted ways where it is not.
bool drawn_as_shown(const cos::Document& document, const cos::PageEntry& listed,
                    const inspect::SummaryPage& shown, std::size_t index) {
    const std::optional<render::PageEntry> entry = entry_as_drawn(document, listed);
    return entry && shown_alike(inspect::page_record(*entry, index), shown);
}

}  // namespace

std::optional<std::string> page_list_mismatch(const cos::Document& document,
                                              const std::vector<inspect::SummaryPage>& shown) {
    const std::vector<cos::PageEntry> listed = cos::collect_pages(document);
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
        if (!drawn_as_shown(document, listed[i], shown[i], i)) {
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
    const std::vector<cos::PageEntry> before = cos::collect_pages(session);
    const std::vector<cos::PageEntry> after = cos::collect_pages(saved);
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
    for (const std::string& key : info_keys(session)) {
        // Every save writes the time of its own.
        if (key == "ModDate") continue;
        if (document_info_text(session, key) != document_info_text(saved, key)) {
            return std::unexpected(
                fmt::format("the document information entry {} reads back differently", key));
        }
    }
    if (!same_numbers) return {};
    for (const auto& [number, change] : session.changed_objects) {
        if (change.kind != cos::ChangedEntry::Kind::Set) continue;
        if (!reads_back_equal(*change.object, *cos::get_object(saved, number))) {
            return std::unexpected(fmt::format("object {} reads back without its change", number));
        }
    }
    return {};
}

}  // namespace ts::engine
