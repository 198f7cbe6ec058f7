/*
 * Checks job_file_name with a table of names and expected results, then its length limit.
 */
#include "winprint/job_file_name.hpp"

#include <gtest/gtest.h>

namespace ts::winprint {
namespace {

// Among the edge cases, "lpt9 .pdf" loses its suffix and then the trailing space before the device
// check, "COM10" and "CONSOLE" only begin like device names, and the stray byte in "x\xff" becomes
// one "_".
TEST(JobFileName, CleansTheDocumentName) {
    struct Case {
        std::string name;
        std::string file;
    };
    for (const Case& c : {
             Case{"Report.pdf", "Report.pdf"},
             Case{"report.PDF", "report.pdf"},
             Case{"Report.Pdf", "Report.Pdf.pdf"},
             Case{" . . ", "Print.pdf"},
             Case{"", "Print.pdf"},
             Case{"CON", "_CON.pdf"},
             Case{"con.backup", "_con.backup.pdf"},
             Case{"COM1", "_COM1.pdf"},
             Case{"lpt9 .pdf", "_lpt9.pdf"},
             Case{"COM10", "COM10.pdf"},
             Case{"CONSOLE", "CONSOLE.pdf"},
             Case{"a/b:c", "a_b_c.pdf"},
             Case{"  Caf\u00e9 \u0663\u0664.", "Caf\u00e9 \u0663\u0664.pdf"},
             Case{"x\xff", "x_.pdf"},
             Case{"semi;colon$(rm -rf)", "semi_colon_(rm -rf).pdf"},
         })
        EXPECT_EQ(job_file_name(c.name), c.file) << c.name;
}

TEST(JobFileName, KeepsAtMostAHundredCharacters) {
    EXPECT_EQ(job_file_name(std::string(150, 'a')), std::string(100, 'a') + ".pdf");
    // Each accented letter takes two bytes in UTF-8, so 100 kept letters are 200 bytes: the limit
    // counts characters.
    std::string accented;
    for (int i = 0; i < 120; ++i) accented += "\u00e9";
    std::string kept;
    for (int i = 0; i < 100; ++i) kept += "\u00e9";
    EXPECT_EQ(job_file_name(accented), kept + ".pdf");
    // Cut before cleaning: the trailing dots of the cut part go too.
    EXPECT_EQ(job_file_name(std::string(99, 'b') + "..tail"), std::string(99, 'b') + ".pdf");
}

}  // namespace
}  // namespace ts::winprint
