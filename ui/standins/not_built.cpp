#include "ui/standins/not_built.hpp"

#include "base/log.hpp"
#include "ui/app/notice.hpp"

namespace ts::ui {

void not_built(App& app, std::string_view what) {
    base::logf(base::LogLevel::debug, "tessolan::commands", "not built yet: {}", what);
    set_status_message(app, "{what} isn't available in this build yet", {{"what", what}});
}

}  // namespace ts::ui
