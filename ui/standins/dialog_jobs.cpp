#include "ui/standins/dialog_jobs.hpp"

#include "ui/standins/not_built.hpp"

namespace ts::ui {

bool start_printing(NoticeState& notice) {
    not_built(notice, "Printing");
    return false;
}
void start_optimization(NoticeState& notice) { not_built(notice, "The PDF Optimizer"); }
void start_export(NoticeState& notice, const ExportRequest&, const std::string&) {
    not_built(notice, "Exporting");
}
void start_text_recognition(NoticeState& notice) { not_built(notice, "Text recognition"); }
void run_compare(NoticeState& notice) { not_built(notice, "Comparing files"); }

}  // namespace ts::ui
