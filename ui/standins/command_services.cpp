#include "ui/standins/command_services.hpp"

#include "base/log.hpp"
#include "ui/app/app.hpp"
#include "ui/standins/not_built.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void start_reduce_file_size(App& app) { not_built(app.notice, "Reducing the file size"); }
void open_print_dialog(App& app) { not_built(app.notice, "Printing"); }

}  // namespace ts::ui
