// Arbitrary bytes parsed as the catalog of one language row (the first byte
// picks the row, so plural rules and the right-to-left conversion are all
// reached), then every accepted entry looked up and filled.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/i18n/catalog.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/i18n/placeholders.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::ui;
    if (size == 0) return 0;
    const Language& language = LANGUAGES[data[0] % LANGUAGES.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const ParsedCatalog parsed = parse_catalog(text, language.plural_rule, language.right_to_left);
    const Catalog& catalog = parsed.catalog;
    for (const auto& [source, translation] : catalog.plain) {
        if (catalog_lookup(catalog.plain, source) != &translation) __builtin_trap();
        (void)fill_placeholders(translation, {{"n", "1"}, {"name", "x"}});
    }
    for (const auto& [id, label] : catalog.ids) {
        if (catalog_lookup(catalog.ids, id) != &label) __builtin_trap();
    }
    for (const auto& [context, entries] : catalog.contexts) {
        const auto* inner = catalog_lookup(catalog.contexts, context);
        if (inner != &entries) __builtin_trap();
        for (const auto& [source, translation] : entries) {
            if (catalog_lookup(*inner, source) != &translation) __builtin_trap();
        }
    }
    for (const auto& [key, forms] : catalog.plurals) {
        if (catalog_lookup(catalog.plurals, key) != &forms) __builtin_trap();
        for (const std::string& form : forms) (void)fill_placeholders(form, {{"n", "7"}});
    }
    return 0;
}
