/*
 * Answers a request to export or recognize text with a not-built notice; the export's request and
 * folder go unread.
 */
#include "ui/standins/dialog_jobs.hpp"

#include "ui/standins/not_built.hpp"

namespace ts::ui {

void start_export(NoticeState& notice, const ExportRequest&, const std::string&) {
    not_built(notice, "Exporting");
}
void start_text_recognition(NoticeState& notice) { not_built(notice, "Text recognition"); }

}  // namespace ts::ui
