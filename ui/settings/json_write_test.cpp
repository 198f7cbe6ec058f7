/*
 * Compares compact_json with nlohmann's own dump on mixed values, then with a fixed text where a
 * plain dump() would throw on the invalid byte.
 */
#include "ui/settings/json_write.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace ts::ui {
namespace {

TEST(CompactJson, SameBytesAsNlohmannDump) {
    const nlohmann::json value = nlohmann::json::parse(R"({"b":[1,-2,0.5,1e300,true,null,"AQID"],
        "a":{"z":"tab\there \"q\" \\ é","y":{}},"c":[],"d":18446744073709551615,"e":-0.0})");
    EXPECT_EQ(compact_json(value), value.dump());
    // The literal is split because b is a hex digit and would join the \xff escape.
    nlohmann::json odd = {{"bad", std::string("a\xff"
                                              "b")},
                          {"nan", std::nan("")}};
    EXPECT_EQ(compact_json(odd), R"({"bad":"a)"
                                 "\xEF\xBF\xBD"
                                 R"(b","nan":null})");
}

}  // namespace
}  // namespace ts::ui
