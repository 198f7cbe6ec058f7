#include "engine/adapters/organize.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "cos/page_tree.hpp"
#include "engine/adapters/entry_text.hpp"
#include "engine/session_refresh.hpp"
#include "inspect/inspect_context.hpp"

namespace ts::engine {
namespace {

OrganizeError no_page(std::uint64_t page) {
    return {fmt::format("page {} does not exist", page + 1)};
}

constexpr std::array<std::string_view, 9> kStandardInfoKeys = {
    "Title",    "Author",       "Subject", "Keywords", "Creator",
    "Producer", "CreationDate", "ModDate", "Trapped"};
constexpr std::size_t kMaxInfoEntries = 256;
std::optional<cos::Dictionary> catalog(const cos::Document& document) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::nullopt;
    return cos::resolve_dict(document, cos::Object(*root));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> info_entries(const cos::Document& document) {
    std::vector<std::pair<std::string, std::string>> entries;
    const cos::Object* value = cos::dict_get(document.trailer, "Info");
    const std::optional<cos::Dictionary> info =
        value ? cos::resolve_dict(document, *value) : std::nullopt;
    if (!info) return entries;
    // The inspector's text budget, so that a long string that many entries
    // name is read a bounded number of times, as when the file was opened.
    std::uint64_t text_left = inspect::InspectLimits{}.text_bytes;
    for (const cos::DictEntry& entry : info->entries) {
        if (entries.size() >= kMaxInfoEntries) break;
        const std::string& key = entry.key;
        if (std::find(kStandardInfoKeys.begin(), kStandardInfoKeys.end(), key) !=
            kStandardInfoKeys.end()) {
            continue;
        }
        if (std::optional<std::string> text = info_value_text(document, entry.value, text_left)) {
            entries.emplace_back(key, std::move(*text));
        }
    }
    return entries;
}

std::expected<std::uint64_t, OrganizeError> count_pages(const cos::Document& document) {
    return cos::collect_pages(document).size();
}

std::expected<cos::Document, OrganizeError> rebuild_page_tree(const cos::Document&) {
    return std::unexpected(OrganizeError{"rebuilding the page tree is not available yet"});
}

std::expected<int, OrganizeError> read_page_rotate(const cos::Document& document,
                                                   std::uint64_t page) {
    std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    if (page >= pages.size()) return std::unexpected(no_page(page));
    return cos::page_rotation(pages[page].dict, document);
}

std::expected<void, OrganizeError> rotate_pages(cos::Document& document,
                                                const std::vector<std::uint64_t>& pages,
                                                std::int64_t degrees) {
    if (degrees % 90 != 0) {
        return std::unexpected(OrganizeError{"pages turn only by multiples of 90 degrees"});
    }
    const std::vector<cos::PageEntry> entries = cos::collect_pages(document);
    for (std::uint64_t page : pages) {
        if (page >= entries.size()) return std::unexpected(no_page(page));
        if (entries[page].number == 0) {
            return std::unexpected(OrganizeError{
                fmt::format("page {} cannot be turned: it has no object of its own", page + 1)});
        }
    }
    const std::int64_t turn = degrees % 360;
    for (std::uint64_t page : pages) {
        const cos::PageEntry& entry = entries[page];
        cos::SharedObject object = cos::get_object(document, entry.number);
        const cos::Dictionary* own = object->as_dict();
        if (!own) return std::unexpected(no_page(page));
        cos::Dictionary changed = *own;
        const std::int64_t current = cos::page_rotation(entry.dict, document);
        cos::dict_set(changed, "Rotate",
                      cos::Object::integer(((current + turn) % 360 + 360) % 360));
        cos::set_object(document, entry.number, entry.generation, std::move(changed));
    }
    return {};
}

std::expected<void, OrganizeError> set_document_info_fields(cos::Document& document,
                                                            std::string_view key,
                                                            std::string_view value) {
    if (key.empty()) return std::unexpected(OrganizeError{"the information key is empty"});
    cos::Object text(cos::text_string_object(value));
    if (auto info = cos::dict_get_ref(document.trailer, "Info")) {
        cos::SharedObject object = cos::get_object(document, info->number);
        if (const cos::Dictionary* dict = object->as_dict()) {
            cos::Dictionary changed = *dict;
            cos::dict_set(changed, key, std::move(text));
            cos::set_object(document, info->number, info->generation, std::move(changed));
            return {};
        }
    }
    cos::Dictionary info;
    if (const cos::Object* direct = cos::dict_get(document.trailer, "Info")) {
        if (const cos::Dictionary* dict = direct->as_dict()) info = *dict;
    }
    cos::dict_set(info, key, std::move(text));
    const std::uint32_t number = cos::add_object(document, std::move(info));
    cos::dict_set(document.trailer, "Info", cos::Object(cos::Reference{number, 0}));
    return {};
}

std::expected<std::vector<PageBoxes>, OrganizeError> read_page_boxes(
    const cos::Document& document) {
    std::vector<PageBoxes> boxes;
    for (const cos::PageEntry& page : cos::collect_pages(document)) {
        const auto box = [&](std::string_view key) {
            return cos::read_rect(document, cos::dict_get(page.dict, key));
        };
        PageBoxes entry;
        entry.media = box("MediaBox").value_or(cos::Rect{0, 0, 612, 792});
        entry.crop = box("CropBox").value_or(entry.media);
        entry.bleed = box("BleedBox").value_or(entry.crop);
        entry.trim = box("TrimBox").value_or(entry.crop);
        entry.art = box("ArtBox").value_or(entry.crop);
        boxes.push_back(entry);
    }
    return boxes;
}

std::optional<std::string> read_document_info(const cos::Document& document, std::string_view key) {
    const cos::Object* info = cos::dict_get(document.trailer, "Info");
    if (!info) return std::nullopt;
    const std::optional<cos::Dictionary> dict = cos::resolve_dict(document, *info);
    if (!dict) return std::nullopt;
    return text_entry(document, *dict, key);
}

bool display_doc_title(const cos::Document& document) {
    return read_initial_view(document).display_doc_title;
}

InitialView read_initial_view(const cos::Document& document) {
    InitialView view;
    const std::optional<cos::Dictionary> root = catalog(document);
    if (!root) return view;
    view.page_layout = name_entry(document, *root, "PageLayout");
    view.page_mode = name_entry(document, *root, "PageMode");
    view.language = text_entry(document, *root, "Lang");
    if (const cos::Object* preferences = cos::dict_get(*root, "ViewerPreferences")) {
        if (const auto dict = cos::resolve_dict(document, *preferences)) {
            if (const cos::Object* flag = cos::dict_get(*dict, "DisplayDocTitle")) {
                const cos::SharedObject resolved = cos::resolve_object(document, *flag);
                view.display_doc_title = resolved->as_bool() && *resolved->as_bool();
            }
        }
    }
    return view;
}

std::expected<PageXObject, OrganizeError> pages_as_form_xobjects(cos::Document&,
                                                                 const cos::Document&,
                                                                 std::uint64_t) {
    return std::unexpected(OrganizeError{"turning a page into an XObject is not available yet"});
}

}  // namespace ts::engine
