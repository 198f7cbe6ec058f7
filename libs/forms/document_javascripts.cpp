#include "forms/document_javascripts.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "forms/action_script.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/field_actions.hpp"
#include "forms/field_writers.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

std::optional<cos::Object> javascript_tree(const cos::Document& document) {
    const cos::Object* root = cos::dict_get(document.trailer, "Root");
    if (!root || !root->as_ref()) return std::nullopt;
    const cos::SharedObject catalog = cos::get_object(document, root->as_ref()->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    const cos::Object* names_entry = dict ? cos::dict_get(*dict, "Names") : nullptr;
    if (!names_entry) return std::nullopt;
    const cos::SharedObject names = cos::resolve_object(document, *names_entry);
    const cos::Dictionary* names_dict = names->as_dict();
    const cos::Object* tree = names_dict ? cos::dict_get(*names_dict, "JavaScript") : nullptr;
    if (!tree) return std::nullopt;
    return *tree;
}

void read_pairs(const cos::Document& document, const cos::Array& items, StreamTexts& streams,
                std::vector<DocumentScript>& scripts) {
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        const cos::SharedObject key = cos::resolve_object(document, items[i]);
        const cos::PdfString* name = key->as_string();
        if (!name) continue;
        auto script = action_script_text(document, items[i + 1], streams);
        if (!script) continue;
        scripts.push_back({cos::decode_text_string(name->bytes), std::move(*script)});
    }
}

}  // namespace

std::vector<DocumentScript> document_javascripts(const cos::Document& document) {
    std::vector<DocumentScript> scripts;
    const std::optional<cos::Object> tree = javascript_tree(document);
    if (!tree) return scripts;
    // One budget for every script: a compressed bomb named by many entries
    // is inflated once.
    StreamTexts streams;
    std::vector<cos::Object> stack{*tree};
    ReferenceSet visited;
    std::size_t counted = 0;
    while (!stack.empty() && counted < kMaxJavaScriptNodes) {
        const cos::Object node = std::move(stack.back());
        stack.pop_back();
        if (const cos::Reference* ref = node.as_ref(); ref && !visited.insert(*ref).second)
            continue;
        ++counted;
        const cos::SharedObject loaded = cos::resolve_object(document, node);
        const cos::Dictionary* dict = dictionary_of(*loaded);
        if (!dict) continue;
        if (const cos::Object* kids = cos::dict_get(*dict, "Kids")) {
            const cos::SharedObject list = cos::resolve_object(document, *kids);
            if (const cos::Array* items = list->as_array()) {
                stack.insert(stack.end(), items->begin(), items->end());
            }
        }
        if (const cos::Object* names = cos::dict_get(*dict, "Names")) {
            const cos::SharedObject list = cos::resolve_object(document, *names);
            if (const cos::Array* items = list->as_array())
                read_pairs(document, *items, streams, scripts);
        }
    }
    std::stable_sort(scripts.begin(), scripts.end(),
                     [](const DocumentScript& a, const DocumentScript& b) {
                         return std::tie(a.name, a.script) < std::tie(b.name, b.script);
                     });
    return scripts;
}

std::expected<void, FormError> set_document_javascript(cos::Document& document,
                                                       std::string_view name,
                                                       const std::optional<std::string>& script) {
    const cos::Object* root = cos::dict_get(document.trailer, "Root");
    if (!root || !root->as_ref()) return std::unexpected(FormError::no_form_fields());
    const cos::Reference catalog = *root->as_ref();
    const cos::SharedObject stored = cos::get_object(document, catalog.number);
    const cos::Dictionary* catalog_dict = dictionary_of(*stored);
    cos::Dictionary names =
        catalog_dict ? dictionary_entry(document, *catalog_dict, "Names") : cos::Dictionary{};
    const cos::Dictionary node = dictionary_entry(document, names, "JavaScript");
    if (cos::dict_contains(node, "Kids")) {
        return std::unexpected(FormError::invalid(
            "the document's JavaScript name tree has kids; edit it with a full editor"));
    }

    std::vector<std::pair<std::string, std::pair<cos::Object, cos::Object>>> pairs;
    if (const cos::Object* entry = cos::dict_get(node, "Names")) {
        const cos::SharedObject list = cos::resolve_object(document, *entry);
        if (const cos::Array* items = list->as_array()) {
            for (std::size_t i = 0; i + 1 < items->size(); i += 2) {
                const cos::SharedObject key = cos::resolve_object(document, (*items)[i]);
                const cos::PdfString* text = key->as_string();
                std::string key_name = text ? cos::decode_text_string(text->bytes) : std::string{};
                if (text && key_name == name) continue;
                pairs.push_back({std::move(key_name), {(*items)[i], (*items)[i + 1]}});
            }
        }
    }
    if (script) {
        const cos::Reference action = new_javascript_action(document, *script);
        pairs.push_back({std::string(name), {text_string_value(name), cos::Object(action)}});
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    cos::Array flat;
    flat.reserve(pairs.size() * 2);
    for (auto& [key, entry] : pairs) {
        flat.push_back(std::move(entry.first));
        flat.push_back(std::move(entry.second));
    }
    cos::Dictionary tree;
    cos::dict_set(tree, "Names", cos::Object(std::move(flat)));
    cos::dict_set(names, "JavaScript", cos::Object(std::move(tree)));
    return change_dictionary(document, catalog, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "Names", cos::Object(std::move(names)));
    });
}

}  // namespace ts::forms
