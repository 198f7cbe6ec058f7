#pragma once
// The measurements of the active document written as one CSV file, by
// default "measurements.csv".
#include <memory>
#include <string>
#include <string_view>

namespace ts::ui {

struct Documents;
struct FileTransfers;
struct NoticeState;
class ShellContext;

inline constexpr std::string_view kMeasurementsFile = "measurements.csv";

// Reads the measurements of the active tab's document and asks where to
// write them (the fixed export folder, the preset picks or the save dialog,
// whose answer goes to save_measurements_csv).
void export_measurements(const Documents& documents, FileTransfers& transfers, NoticeState& notice,
                         std::weak_ptr<ShellContext> shell);

// Writes the file through a temporary file beside it and says how it went.
void save_measurements_csv(const std::string& csv, const std::string& path, NoticeState& notice);

}  // namespace ts::ui
