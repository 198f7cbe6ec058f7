/*
 * Builds the progress notice of a counted run from a translated text, its two counts and the bar's
 * fraction.
 */
#include "ui/tool_run/count_progress.hpp"

#include <string>

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

ProgressNotice count_progress_notice(std::string_view english, ToolRunCount count,
                                     bool cancellable) {
    // A total of 0 gives an empty bar instead of 0/0; 3 of 12 gives 0.25.
    const float fraction =
        count.total == 0 ? 0.0f : static_cast<float>(count.done) / static_cast<float>(count.total);
    return ProgressNotice{fill_placeholders(tr(english), {{"d", std::to_string(count.done)},
                                                          {"t", std::to_string(count.total)}}),
                          fraction, cancellable};
}

}  // namespace ts::ui
