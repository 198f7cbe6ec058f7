#pragma once
// Every choice of the Print dialog in one record, held by the App for the
// whole run: opening the dialog again brings the last choices back.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "js/script_channel.hpp"
#include "print/page_range.hpp"
#include "print/sheet_layout.hpp"
#include "ui/print_ui/label_scan.hpp"
#include "winprint/print_records.hpp"

namespace ts::ui {

using winprint::DuplexSupport;
using winprint::PrinterEntry;
using winprint::PrintJobRequest;
using winprint::PrintProgress;

enum class PagesToPrint : std::uint8_t { All = 0, CurrentPage = 1, Range = 2, SelectedPages = 3 };
enum class SizingMode : std::uint8_t { Size = 0, Poster = 1, Multiple = 2, Booklet = 3, Label = 4 };
enum class TwoSided : std::uint8_t { Off = 0, LongEdge = 1, ShortEdge = 2 };

// One of the printer driver's own settings.
struct PrinterFeature {
    std::string key;
    std::string display_name;
    std::string group;
    std::vector<std::pair<std::string, std::string>> options;  // (key, display name)
    std::string default_option;
};

// The driver's settings and the printer they were read for.
struct DriverSettings {
    std::string printer;
    std::vector<PrinterFeature> features;
};

// The paper index of the 4 x 6 in label, the last entry of the paper table.
inline constexpr std::uint64_t kLabelPaper = 19;

// Reads the printers; may wait on the print server, so it runs on the
// printer search's own thread.
using PrinterListProvider = std::function<std::vector<PrinterEntry>()>;

// A printer search under way: the list arrives on the channel once, from
// one of the program's worker threads (it ends the channel when it ends).
struct PrinterSearch {
    js::ChannelReceiver<std::vector<PrinterEntry>> receiver;
};

struct PrintDialogState {
    std::vector<PrinterEntry> printers;
    std::optional<std::string> printer;     // none: "Save as PDF"
    std::set<std::string> failed_printers;  // their last job failed: not chosen by default
    bool searching_printers = false;
    bool printer_chosen = false;
    std::uint32_t copies = 1;
    bool collate = true;
    bool grayscale = false;
    TwoSided two_sided = TwoSided::Off;
    std::uint64_t paper = 0;
    PagesToPrint pages = PagesToPrint::All;
    std::string range_text;
    std::vector<std::uint64_t> selected_pages;
    std::uint64_t current_page = 0;
    print::PageSubset subset = print::PageSubset::All;
    bool reverse = false;
    SizingMode sizing = SizingMode::Size;
    // The percent of a custom scale is `custom_scale`, read when the kind
    // is Custom.
    print::Scaling scaling = print::Scaling::Fit;
    double custom_scale = 100;
    std::uint64_t pages_per_sheet = 2;
    print::PageOrder page_order = print::PageOrder::Horizontal;
    bool page_border = false;
    bool auto_rotate = true;
    print::BookletSubset booklet_subset = print::BookletSubset::BothSides;
    print::Binding binding = print::Binding::Left;
    double tile_scale = 200;
    double overlap = 18;
    bool cut_marks = true;
    bool upside_down = false;
    print::Orientation orientation = print::Orientation::Auto;
    print::AnnotationPrint comments_and_forms = print::AnnotationPrint::DocumentAndMarkups;
    bool print_as_image = false;
    double resolution = 300;
    std::uint8_t size_unit = 0;  // 0 inches, 1 millimetres, 2 centimetres, 3 points
    std::uint64_t preview_sheet = 0;
    bool print_confirmed = false;  // Print, in the frame it is clicked
    LabelAreas label_areas;  // the label layout's printed areas
    std::optional<std::vector<std::string>> page_labels;
    std::optional<DriverSettings> driver_settings;
    std::map<std::string, std::string> driver_choices;
    bool show_driver_settings = false;
    std::optional<std::string> preferences_error;
    // None: no printers are looked for and the dialog offers "Save as PDF".
    PrinterListProvider printer_list_provider;
    std::shared_ptr<PrinterSearch> printer_search;
};

}  // namespace ts::ui
