/*
 * Compares the full list of lines for five reports with the expected text, so a missing, extra or
 * reordered line fails. The first is a default report, three turn on few conditions, and the last
 * turns on all of them at once.
 */
#include "xfa/removal_report.hpp"

#include <gtest/gtest.h>

namespace ts::xfa {
namespace {

constexpr const char* kUnread =
    "The template could not be read, so data the fields didn't show may be gone with the XFA";

TEST(XfaRemovalReportLines, EachLineUnderItsCondition) {
    using Lines = std::vector<std::string>;
    XfaRemovalReport three_packets;
    three_packets.packet_names = {"template", "datasets", "config"};
    // Zero and not the default none, or the line about the unreadable template would come too.
    three_packets.values_not_shown = 0;

    XfaRemovalReport xdp_only;
    xdp_only.packet_names = {"xdp"};
    xdp_only.values_not_shown = 0;
    // This count brings no line: the expected list holds the packet line alone.
    xdp_only.field_keys_removed = 7;

    // Without packet names there is no packet line, and the zero buttons are still named beside
    // the two images.
    XfaRemovalReport images;
    images.values_not_shown = 0;
    images.image_fields = 2;

    XfaRemovalReport everything;
    everything.packet_names = {"template"};
    everything.values_not_shown = 12;
    everything.script_buttons = 3;
    everything.image_fields = 1;
    everything.layout_warnings = {"first", "second", "third"};
    everything.usage_rights_removed = true;

    // In a default report values_not_shown is none, so even that one gives the warning.
    const std::pair<XfaRemovalReport, Lines> cases[] = {
        {XfaRemovalReport{}, {kUnread}},
        {three_packets,
         {"The XFA was taken out of the form: its template, datasets, config packet(s) are gone "
          "from the saved file"}},
        {xdp_only,
         {"The XFA was taken out of the form: its xdp packet(s) are gone from the saved file"}},
        {images, {"0 button(s) that ran XFA scripts and 2 image field(s) do nothing now"}},
        {everything,
         {"The XFA was taken out of the form: its template packet(s) are gone from the saved file",
          "12 value(s) the form's XFA data held that no field showed are gone with it",
          "3 button(s) that ran XFA scripts and 1 image field(s) do nothing now",
          "Kept as laid out: first", "Kept as laid out: second", "Kept as laid out: third",
          "Extended reader features were removed (changing the form voids them)"}},
    };
    for (const auto& [report, lines] : cases) EXPECT_EQ(xfa_removal_report(report), lines);
}

}  // namespace
}  // namespace ts::xfa
