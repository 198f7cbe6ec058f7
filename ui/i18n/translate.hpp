#pragma once
// Translation of English source texts into the calling thread's interface
// language. The borrowed results live in the catalog, which is kept until
// the process ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/i18n/catalog.hpp"
#include "ui/i18n/placeholders.hpp"

namespace ts::ui {

// The current language's catalog, parsed on first use.
const Catalog& current_catalog();

std::string_view tr(std::string_view source);
std::string_view tr_ctx(std::string_view context, std::string_view source);
// Key names never fall back to plain entries.
std::string_view tr_key(std::string_view key);
bool has_translation(std::string_view source);

// The form of the count's plural rule, with "{n}" filled in.
std::string plural(std::uint64_t n, std::string_view one, std::string_view other);

// The translator callback for components that know no catalogs.
struct TranslateOwned {
    std::string operator()(std::string_view source) const { return std::string(tr(source)); }
};
inline constexpr TranslateOwned translate_owned{};

}  // namespace ts::ui
