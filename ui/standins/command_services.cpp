#include "ui/standins/command_services.hpp"

#include "ui/standins/not_built.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void open_print_dialog(NoticeState& notice) { not_built(notice, "Printing"); }

}  // namespace ts::ui
