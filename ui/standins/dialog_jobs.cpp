#include "ui/standins/dialog_jobs.hpp"

#include "ui/app/app.hpp"
#include "ui/standins/not_built.hpp"

namespace ts::ui {

bool start_printing(App& app) {
    not_built(app.notice, "Printing");
    return false;
}
void start_optimization(App& app) { not_built(app.notice, "The PDF Optimizer"); }
void start_export(App& app, const ExportRequest&, const std::string&) {
    not_built(app.notice, "Exporting");
}
void start_text_recognition(App& app) { not_built(app.notice, "Text recognition"); }
void run_compare(App& app) { not_built(app.notice, "Comparing files"); }
void mark_pages_for_redaction(App& app) { not_built(app.notice, "Marking pages for redaction"); }
std::uint64_t mark_search_results_for_redaction(App& app) {
    not_built(app.notice, "Marking search results for redaction");
    return 0;
}

}  // namespace ts::ui
