#pragma once
// The measurements of the active document written as one CSV file, by
// default "measurements.csv".
#include <string>
#include <vector>

namespace ts::ui {

struct App;

inline constexpr std::string_view kMeasurementsFile = "measurements.csv";

// Reads the measurements of the active tab's document and asks where to
// write them (the fixed export folder, the preset picks or the save dialog).
void export_measurements(App& app);

// Writes the file through a temporary file beside it and says how it went.
void save_measurements_csv(const std::string& csv, const std::string& path, App& app);

// The save dialog's answer: the first chosen path, if any.
void finish_measurements_export(const std::string& csv, App& app,
                                const std::vector<std::string>& paths);

}  // namespace ts::ui
