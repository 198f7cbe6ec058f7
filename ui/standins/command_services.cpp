/*
 * Answers a request to reduce the file size with a not-built notice.
 */
#include "ui/standins/command_services.hpp"

#include "ui/standins/not_built.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void start_reduce_file_size(NoticeState& notice) { not_built(notice, "Reducing the file size"); }

}  // namespace ts::ui
