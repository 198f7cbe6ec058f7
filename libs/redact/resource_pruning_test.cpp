/*
 * Checks how unused names are taken out of a page's resource dictionaries: which names count as
 * used, and what happens when the content cannot be read to its end. Each test parses a small
 * dictionary, runs one function on it with a few bytes of content, and compares the names that are
 * left. Documents opened with numbered extra objects supply the references and the forms, whose
 * content is searched too when they draw with the resources of whoever draws them.
 */
#include "redact/resource_pruning.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "redact/resource_dictionaries.hpp"
#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

using testing::bytes_of;
using testing::parse_dict;

// Writes the text of a form XObject. /Length counts the content alone, not the line break before
// endstream. Whatever is passed as extra lands inside the dictionary, which is how a test gives a
// form a /Resources key of its own.
std::string form(const std::string& content, const std::string& extra = "") {
    return "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] " + extra + " /Length " +
           std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// Keeps the stored order and any duplicates, so a comparison with this list checks both.
std::vector<std::string> keys(const cos::Dictionary& dict) {
    std::vector<std::string> out;
    for (const cos::DictEntry& e : dict.entries) out.push_back(e.key);
    return out;
}

using Keys = std::vector<std::string>;

TEST(ResolveSubdictionary, FollowsReferencesAndStreams) {
    cos::Document document =
        testing::open_annotated({""}, {{20, "<< /A 1 >>"}, {21, form("q Q")}, {22, "5"}});
    const cos::Dictionary outer =
        parse_dict("<< /R 20 0 R /S 21 0 R /N 22 0 R /D << /B 2 >> /M 99 0 R >>");
    EXPECT_EQ(keys(resolve_subdictionary(document, outer, "R")), Keys{"A"});
    // A stream answers with its own dictionary: /Type, /Subtype, /BBox and /Length make four.
    EXPECT_EQ(keys(resolve_subdictionary(document, outer, "S")).size(), 4u);
    // Object 22 is a number and 99 is not defined: both give an empty dictionary, as an absent key
    // does, and not an error.
    EXPECT_TRUE(resolve_subdictionary(document, outer, "N").empty());
    EXPECT_EQ(keys(resolve_subdictionary(document, outer, "D")), Keys{"B"});
    EXPECT_TRUE(resolve_subdictionary(document, outer, "M").empty());
    EXPECT_TRUE(resolve_subdictionary(document, outer, "Absent").empty());
}

TEST(PruneProperties, KeepsNamesThatBdcOrDpUse) {
    cos::Document document = testing::open_annotated({""}, {{20, "<< /oc1 1 /oc2 2 >>"}});
    cos::Dictionary resources =
        parse_dict("<< /Properties << /oc1 1 /oc2 2 /oc3 3 /oc4 4 /oc5 5 >> >>");
    // Only the second operand of BDC or DP counts as a use, and only as a name. So oc1 and oc2
    // stay, while oc3 (the tag of BMC), oc4 (the tag of BDC) and oc5 (a key in an inline
    // dictionary) go.
    const std::vector<cos::Bytes> content{
        bytes_of("/OC /oc1 BDC EMC /X /oc2 DP /oc3 BMC EMC /oc4 BDC EMC /S << /oc5 1 >> BDC EMC")};
    const auto removed = prune_properties(document, resources, content);
    ASSERT_TRUE(removed.has_value());
    ASSERT_EQ(removed->size(), 3u);
    // The removed values come back, not their names: the first is the 3 that stood under oc3.
    EXPECT_EQ((*removed)[0].as_number(), 3);
    EXPECT_EQ(keys(resolve_subdictionary(document, resources, "Properties")), (Keys{"oc1", "oc2"}));

    // Nothing is removed here, yet the reference to object 20 is replaced in the resources, so
    // that later edits do not reach the shared object.
    cos::Dictionary indirect = parse_dict("<< /Properties 20 0 R >>");
    const std::vector<cos::Bytes> both{bytes_of("/OC /oc1 BDC EMC /OC /oc2 BDC EMC")};
    EXPECT_TRUE(prune_properties(document, indirect, both)->empty());
    EXPECT_NE(dict_get(indirect, "Properties")->as_dict(), nullptr);  // now a direct copy

    // Once its last name goes, the /Properties key goes as well.
    cos::Dictionary unused = parse_dict("<< /Properties << /oc1 1 >> /Font << >> >>");
    EXPECT_EQ(prune_properties(document, unused, std::vector<cos::Bytes>{bytes_of("q Q")})->size(),
              1u);
    EXPECT_EQ(keys(unused), Keys{"Font"});
}

TEST(PruneProperties, RefusesContentThatCannotBeFullyRead) {
    cos::Document document = testing::open_annotated({""}, {});
    cos::Dictionary resources = parse_dict("<< /Properties << /oc1 1 >> >>");
    const cos::Dictionary before = resources;
    // The stray parenthesis stops the reading. Since a name might be used beyond it, the call
    // fails and the resources must stay as they were.
    const auto result =
        prune_properties(document, resources, std::vector<cos::Bytes>{bytes_of("q ) Q")});
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(
        result.error().message(),
        cos::PdfError::syntax("redaction could not fully inspect property resources", 0).message());
    EXPECT_TRUE(cos::dictionaries_equal(resources, before));
}

TEST(GatherContentOperations, FollowsInheritingFormsOnce) {
    cos::Document document = testing::open_annotated(
        {""}, {{20, form("/Fm0 Do /OC /inner BDC EMC")},  // draws itself again
               {21, form("/OC /own BDC EMC", "/Resources << >>")},
               {22, form("/OC /nullres BDC EMC", "/Resources null")},
               {23, form("q ) Q")}});
    const cos::Dictionary resources =
        parse_dict("<< /XObject << /Fm0 20 0 R /Own 21 0 R /Null 22 0 R >> >>");
    const auto ops = gather_content_operations(
        document, resources, std::vector<cos::Bytes>{bytes_of("/Fm0 Do /Own Do /Null Do")});
    ASSERT_TRUE(ops.has_value());
    std::vector<std::string> names;
    for (const content::Operation& op : *ops) names.push_back(op.op);
    // The page's three Do come first, then Do, BDC and EMC from /Fm0, whose drawing of itself is
    // not followed again. Only one of /Own and /Null adds its BDC and EMC.
    EXPECT_EQ(names, (Keys{"Do", "Do", "Do", "Do", "BDC", "EMC", "BDC", "EMC"}));

    // A form that cannot be read whole fails the gathering, even though the page's own content is
    // sound.
    const cos::Dictionary broken = parse_dict("<< /XObject << /B 23 0 R >> >>");
    const auto failed =
        gather_content_operations(document, broken, std::vector<cos::Bytes>{bytes_of("/B Do")});
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().detail, "redaction could not fully inspect inherited form resources");
}

TEST(WalkFormResources, FindsUsesThroughNestedInheritingForms) {
    // Forms 20..32: each draws the next by name, the last draws /Target.
    std::vector<testing::ExtraObject> forms;
    std::string xobjects = "<< ";
    // Object 20 + i is /Fi, so /F0 is object 20 and /F12, the one that draws /Target, is object
    // 32.
    for (int i = 0; i < 13; ++i) {
        const std::string next = i == 12 ? "/Target Do" : "/F" + std::to_string(i + 1) + " Do";
        forms.push_back({static_cast<std::uint32_t>(20 + i), form(next)});
        xobjects += "/F" + std::to_string(i) + " " + std::to_string(20 + i) + " 0 R ";
    }
    forms.push_back({40, form("/Target Do", "/Resources null")});
    cos::Document document = testing::open_annotated({""}, forms);
    const cos::Dictionary dict = parse_dict(xobjects + "/Own 40 0 R >>");
    const auto walk = [&](const std::string& content) {
        // A new set for each walk, so that no result depends on forms an earlier walk went
        // through.
        ObjectIdSet visited;
        return walk_form_resources(document, std::vector<cos::Bytes>{bytes_of(content)}, dict,
                                   "Target", 0, visited);
    };
    EXPECT_EQ(walk("/F1 Do"), NameUse::Used);     // 12 forms deep
    EXPECT_EQ(walk("/F0 Do"), NameUse::Unknown);  // 13 forms deep
    // A use found in the page's own content decides the answer, although the chain behind /F0 is
    // too deep to follow.
    EXPECT_EQ(walk("/Target Do /F0 Do"), NameUse::Used);
    EXPECT_EQ(walk("/Own Do"), NameUse::Unused);  // a /Resources key, even null, stops the walk
    EXPECT_EQ(walk("q Q"), NameUse::Unused);
}

TEST(PruneXObjects, KeepsOnlyDrawnNamesAndAlwaysWritesBack) {
    cos::Document document = testing::open_annotated({""}, {});
    cos::Dictionary resources = parse_dict("<< /XObject << /Im1 1 /Im2 2 >> >>");
    ASSERT_TRUE(prune_xobjects(document, resources, bytes_of("/Im2 Do")).has_value());
    EXPECT_EQ(keys(*dict_get(resources, "XObject")->as_dict()), Keys{"Im2"});
    // Without an /XObject entry to prune, an empty one is written all the same.
    cos::Dictionary none = parse_dict("<< /Font << >> >>");
    ASSERT_TRUE(prune_xobjects(document, none, bytes_of("q Q")).has_value());
    ASSERT_NE(dict_get(none, "XObject"), nullptr);
    EXPECT_TRUE(dict_get(none, "XObject")->as_dict()->empty());
}

TEST(DropUnusedProperties, CandidatesUsedByAnyContentStay) {
    cos::Document document = testing::open_annotated({""}, {});
    cos::Dictionary resources = parse_dict("<< /Properties << /a 1 /b 2 /c 3 >> >>");
    const std::vector<std::string> candidates{"a", "b", "zz"};
    // The value tells whether anything was dropped; without candidates it is false.
    EXPECT_FALSE(*drop_unused_properties(document, resources, {}, {}));
    // The use of /a in the second content is enough to keep it. /b is used in neither and goes, /c
    // stays because it is no candidate, and the unknown zz changes nothing.
    const std::vector<std::vector<cos::Bytes>> contents{{bytes_of("q Q")},
                                                        {bytes_of("/X /a BDC EMC")}};
    EXPECT_TRUE(*drop_unused_properties(document, resources, candidates, contents));
    EXPECT_EQ(keys(*dict_get(resources, "Properties")->as_dict()), (Keys{"a", "c"}));
    cos::Dictionary all = parse_dict("<< /Properties << /a 1 >> >>");
    EXPECT_TRUE(*drop_unused_properties(document, all, candidates, {}));
    EXPECT_EQ(dict_get(all, "Properties"), nullptr);
}

TEST(DropUnusedXObjectNames, RemovesNamesNoDoDraws) {
    cos::Dictionary xobjects = parse_dict("<< /Im1 1 /Im2 2 /Im3 4 >>");
    // Added to the entries directly to get two under one key. Both must go, while /Im3 stays
    // undrawn because it is no candidate.
    xobjects.entries.push_back({"Im2", cos::Object::integer(3)});  // a duplicate key
    const std::vector<std::string> candidates{"Im1", "Im2", "Nope"};
    drop_unused_xobject_names(xobjects, candidates, std::vector<cos::Bytes>{bytes_of("/Im1 Do")});
    EXPECT_EQ(keys(xobjects), (Keys{"Im1", "Im3"}));
}

TEST(DropUnusedPatterns, KeepsCandidatesSomethingStillPaintsWith) {
    cos::Document document = testing::open_annotated({""}, {{20, form("0 0 1 1 re f")}});
    struct Case {
        std::string name;
        std::string content;
        std::string more_resources;
        Keys kept;
    };
    // Choosing a pattern is not a use; painting while it is the current colour is. In the first
    // case /P2 replaces /P1 before f paints, so /P1 goes. /Other is never a candidate and stays
    // throughout. Where the painting cannot be followed, in a Type 3 font or in broken content,
    // both candidates stay.
    const std::vector<Case> cases = {
        {"chosen, then replaced before anything is painted",
         "/P1 scn /P2 scn 0 0 1 1 re f",
         "",
         {"P2", "Other"}},
        {"filled with", "/P1 scn 0 0 1 1 re f", "", {"P1", "Other"}},
        {"a stroke pattern filled with nothing", "/P1 SCN 0 0 1 1 re f", "", {"Other"}},
        {"text painted with it", "/P1 scn BT (a) Tj ET", "", {"P1", "Other"}},
        {"restored by Q, then painted", "/P1 scn q 0 g Q 0 0 1 1 re f", "", {"P1", "Other"}},
        {"gone with Q before the painting", "q /P1 scn Q 0 0 1 1 re f", "", {"Other"}},
        {"a form that paints with the colour it is drawn with",
         "/P1 scn /Fm Do",
         "/XObject << /Fm 20 0 R >>",
         {"P1", "Other"}},
        {"a Type 3 font that may paint with the page's patterns",
         "BT ET",
         "/Font << /T3 << /Subtype /Type3 >> >>",
         {"P1", "P2", "Other"}},
        {"content that cannot be read whole", "/P1 scn ] 0 0 1 1 re f", "", {"P1", "P2", "Other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed anew for each case, because the call changes it.
        cos::Dictionary resources =
            parse_dict("<< /Pattern << /P1 1 /P2 2 /Other 3 >> " + c.more_resources + " >>");
        drop_unused_patterns(document, resources, std::vector<std::string>{"P1", "P2"},
                             std::vector<cos::Bytes>{bytes_of(c.content)});
        EXPECT_EQ(keys(resolve_subdictionary(document, resources, "Pattern")), c.kept);
    }
}

}  // namespace
}  // namespace ts::redact
