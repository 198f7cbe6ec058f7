#pragma once
// The job file's name, also the job's title in the printer's queue: the
// document's name without ".pdf", cut to 100 characters, every character
// other than letters, digits, space and ()-._ replaced by "_", names that
// are reserved devices elsewhere given a leading "_".
#include <string>
#include <string_view>

namespace ts::winprint {

std::string job_file_name(std::string_view document_name);

}  // namespace ts::winprint
