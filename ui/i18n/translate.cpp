/*
 * Looks up source texts in the catalog of the current language and falls back to the source, or to
 * its pseudo form when that is active. Lookups that return a view pass a miss through one helper,
 * which also records it. Plurals build a joint key, choose a form by the language's rule and
 * return an owned string with the count filled in.
 */
#include "ui/i18n/translate.hpp"

#include <fmt/core.h>

#include "ui/i18n/languages.hpp"
#include "ui/i18n/missing_lookups.hpp"
#include "ui/i18n/pseudo_language.hpp"

namespace ts::ui {

namespace {

// What a lookup that the catalog cannot answer shows: the source, or its
// pseudo form under the test-only language; noted for the list of sources.
std::string_view untranslated(std::string_view context, std::string_view source) {
    record_missing_lookup(context, source);
    // The callers return a view, so the pseudo form has to be interned; a plain source is borrowed
    // from the caller and lives only as long as the caller's text.
    return pseudo_language_active() ? interned_pseudo_translation(source) : source;
}

}  // namespace

const Catalog& current_catalog() { return language_catalog(current_language()); }

std::string_view tr(std::string_view source) {
    const std::string* found = catalog_lookup(current_catalog().plain, source);
    return found != nullptr ? std::string_view(*found) : untranslated({}, source);
}

std::string_view tr_ctx(std::string_view context, std::string_view source) {
    const Catalog& catalog = current_catalog();
    // An entry under the context wins over a plain one; a miss in both is recorded with its
    // context.
    if (const auto* in_context = catalog_lookup(catalog.contexts, context)) {
        if (const std::string* found = catalog_lookup(*in_context, source)) return *found;
    }
    const std::string* found = catalog_lookup(catalog.plain, source);
    return found != nullptr ? std::string_view(*found) : untranslated(context, source);
}

std::string_view tr_key(std::string_view key) {
    if (const auto* keys = catalog_lookup(current_catalog().contexts, "key")) {
        if (const std::string* found = catalog_lookup(*keys, key)) return *found;
    }
    return untranslated("key", key);
}

bool has_translation(std::string_view source) {
    return catalog_lookup(current_catalog().plain, source) != nullptr;
}

std::string plural(std::uint64_t n, std::string_view one, std::string_view other) {
    const Language& language = current_language();
    const Catalog& catalog = language_catalog(language);
    std::string_view form = n == 1 ? one : other;
    const auto* forms = [&]() -> const std::vector<std::string>* {
        // Skips building the key when there are no plural entries to find and no file to record a
        // miss in.
        if (catalog.plurals.empty() && !missing_lookups_recorded()) return nullptr;
        std::string key;
        key.reserve(one.size() + 1 + other.size());
        // Both English forms make up the key, as in "{n} page|{n} pages".
        key.append(one).append("|").append(other);
        const auto* found = catalog_lookup(catalog.plurals, key);
        if (found == nullptr || found->empty()) record_missing_lookup("@plural", key);
        return found;
    }();
    // Declared outside the branch because form may point into it until the return.
    std::string pseudo;
    if (forms != nullptr && !forms->empty()) {
        const std::size_t index = language.plural_rule(n);
        // An index beyond the translated forms takes the last one.
        form = index < forms->size() ? (*forms)[index] : forms->back();
    } else if (pseudo_language_active()) {
        pseudo = pseudo_translation(form);
        form = pseudo;
    }
    return fill_placeholders(form, {{"n", fmt::format("{}", n)}});
}

}  // namespace ts::ui
