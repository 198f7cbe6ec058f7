#pragma once
// The catalogs of ui/i18n/catalogs, compiled in at build time.
#include <string_view>

namespace ts::ui {

// The embedded catalog text of a language code; empty when it has none.
std::string_view embedded_catalog(std::string_view code);

}  // namespace ts::ui
