#pragma once
// The checker's pass over page content: painting operations outside tagged
// or artifact marked content, the fonts each page selects, and whether any
// text or image is shown at all. Form XObjects are followed.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>

#include "a11y/struct_tree.hpp"
#include "cos/document.hpp"

namespace ts::a11y {

// A form is entered only from content at this depth or less (page content
// being depth 0).
inline constexpr std::uint64_t MAX_FORM_DEPTH = 11;

struct ContentScanResults {
    std::map<std::uint64_t, std::uint64_t> untagged_by_page;  // only counts of 1 or more
    std::map<std::uint64_t, std::set<cos::Reference>> fonts_by_page;
    bool shows_text = false;
    bool shows_images = false;
};

// What one form adds to its page, kept so that a form drawn many times in
// the same way is scanned once.
struct FormScanOutcome {
    std::uint64_t untagged = 0;
    std::set<cos::Reference> fonts;
    bool shows_text = false;
    bool shows_images = false;
};

struct FormScanKey {
    cos::Reference form;
    bool covered = false;
    std::uint64_t depth = 0;
    const cos::Dictionary* inherited_resources = nullptr;  // null when the form has its own
    friend bool operator==(const FormScanKey&, const FormScanKey&) = default;
};

struct FormScanKeyHash {
    std::size_t operator()(const FormScanKey& key) const noexcept;
};

// One page's scan. The memo is only valid for one page and one set of page
// resources: make a new context per page.
struct ContentScanContext {
    const cos::Document& document;
    ContentScanResults& results;
    std::uint64_t page_index = 0;
    ReferenceSet forms_on_path;
    // Forms whose scan met no form already on the path give the same
    // outcome wherever they are drawn with the same key.
    std::unordered_map<FormScanKey, FormScanOutcome, FormScanKeyHash> form_memo;
    // Resources of the forms met, shared so that a form drawn again hands the
    // same dictionary to the forms it draws.
    std::unordered_map<cos::Reference, std::shared_ptr<const cos::Dictionary>, ReferenceHash>
        form_resources;
};

void scan_untagged_content(ContentScanContext& context, std::span<const std::uint8_t> bytes,
                           const std::shared_ptr<const cos::Dictionary>& resources, bool covered,
                           std::uint64_t depth);

// The entry followed: a dictionary, or a stream's dictionary, copied; empty
// for anything else.
cos::Dictionary dict_get_dictionary(const cos::Document& document, const cos::Dictionary& dict,
                                    std::string_view key);

}  // namespace ts::a11y
