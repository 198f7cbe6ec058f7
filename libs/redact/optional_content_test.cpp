/*
 * Checks visibility answers against one small document in which group A is usually hidden and B is
 * not. Most cases go through ask, which builds a new context each time, so no cached answer leaks
 * from one case to the next. Each answer carries the set of needed groups beside the verdict,
 * because hidden content must add nothing to it. The tests of limits and of the cache build their
 * own context, as they need control over the walk or over state that lasts between calls.
 */
#include "redact/optional_content.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

using testing::parse_text_object;

constexpr ObjectId kA{20, 0};
constexpr ObjectId kB{21, 0};

// A (20) and B (21) are groups; 22 is an array of both; 23 a membership
// dictionary that refers to itself through its /VE; 24 an OCMD of A.
cos::Document groups_document(std::vector<testing::ExtraObject> extra = {}) {
    extra.push_back({20, "<< /Type /OCG /Name (A) >>"});
    extra.push_back({21, "<< /Type /OCG /Name (B) >>"});
    extra.push_back({22, "[20 0 R 21 0 R]"});
    extra.push_back({23, "<< /Type /OCMD /VE [/And 20 0 R 23 0 R] >>"});
    extra.push_back({24, "<< /Type /OCMD /OCGs 20 0 R /P /AllOn >>"});
    extra.push_back({25, "<< /Foo 1 >>"});
    return testing::open_annotated({""}, extra);
}

struct Visibility {
    bool visible = false;
    ObjectIdSet needed;
};

// Hides A unless told otherwise. The layer switch must be set, or every question would be answered
// with true before anything is read.
Visibility ask(const cos::Document& document, const std::string& oc, ObjectIdSet hidden = {kA}) {
    RedactionReport report;
    RedactionContext context = new_redaction_context({}, false, report);
    context.remove_hidden_layers = true;
    context.hidden_groups = std::move(hidden);
    Visibility v;
    v.visible = optional_content_visible(context, document, parse_text_object(oc));
    v.needed = context.needed_hidden_groups;
    return v;
}

// A is hidden and B shows, so the default AnyOn and AnyOff are met while AllOn and AllOff are not.
// An unknown name and a number are both read as AllOn. A is needed just where the content stays
// visible.
TEST(OptionalContentVisible, MembershipPolicies) {
    const cos::Document document = groups_document();
    struct Case {
        std::string p;
        bool visible;
    };
    const Case cases[] = {{"", true},           {"/P /AnyOn", true},   {"/P /AnyOff", true},
                          {"/P /AllOn", false}, {"/P /AllOff", false}, {"/P /Foo", false},
                          {"/P 5", false}};
    for (const Case& c : cases) {
        const std::string ocmd = "<< /Type /OCMD /OCGs [20 0 R 21 0 R] " + c.p + " >>";
        const Visibility v = ask(document, ocmd);
        EXPECT_EQ(v.visible, c.visible) << c.p;
        EXPECT_EQ(v.needed, c.visible ? ObjectIdSet{kA} : ObjectIdSet{}) << c.p;
    }
    // With nothing hidden both groups are on, so AllOff fails; with A as the only group and
    // hidden, it holds.
    EXPECT_TRUE(ask(document, "<< /Type /OCMD /OCGs [20 0 R 21 0 R] /P /AllOff >>", {}).visible ==
                false);
    EXPECT_TRUE(ask(document, "<< /Type /OCMD /OCGs [20 0 R] /P /AllOff >>").visible);
}

// Covers each form /OCGs can take, and values that are no membership dictionary at all.
TEST(OptionalContentVisible, GroupsListsAndPlainValues) {
    const cos::Document document = groups_document();
    EXPECT_FALSE(ask(document, "20 0 R").visible);
    EXPECT_TRUE(ask(document, "21 0 R").visible);
    EXPECT_TRUE(ask(document, "<< /Type /OCMD /OCGs [] >>").visible);
    EXPECT_TRUE(ask(document, "<< /Type /OCMD >>").visible);
    EXPECT_FALSE(ask(document, "<< /Type /OCMD /OCGs 20 0 R >>").visible);  // single group
    EXPECT_FALSE(ask(document, "<< /Type /OCMD /OCGs 22 0 R /P /AllOn >>").visible);
    EXPECT_TRUE(ask(document, "<< /Type /OCMD /OCGs 22 0 R >>").visible);  // array by reference
    // The stray name is skipped, yet A still counts and breaks AllOn.
    EXPECT_FALSE(ask(document, "<< /Type /OCMD /OCGs [20 0 R /Foo 21 0 R] /P /AllOn >>").visible);
    EXPECT_TRUE(ask(document, "/Name").visible);
    // An inline group has no object id, so it cannot be among the hidden ones.
    EXPECT_TRUE(ask(document, "<< /Type /OCG >>").visible);
}

// The list names only B, which is not hidden, so it never decides a case in the table; the
// expression does.
TEST(OptionalContentVisible, VisibilityExpressions) {
    const cos::Document document = groups_document();
    struct Case {
        std::string ve;
        bool visible;
        ObjectIdSet needed;
    };
    // For [/Or 21 0 R 5] the verdict is Undecided, but neither B nor the number depends on A, so
    // the content shows. Collecting then fails at the 5, and all hidden groups are kept. The walks
    // do not follow the /VE of a nested dictionary: 23 0 R ends at a dictionary that is not a
    // group, which counts as dependent.
    const std::vector<Case> cases = {
        {"[/Not 20 0 R]", true, {kA}},       {"[/And 20 0 R [/Not 20 0 R]]", false, {}},
        {"[/Or 21 0 R 25 0 R]", false, {}},   // a dictionary without /Type may be anything
        {"[/Or 21 0 R 5]", true, {kA}},       // not well formed: every hidden group kept
        {"[/Not 21 0 R 20 0 R]", false, {}},  // Undecided, and it depends on A
        {"[/Or 21 0 R]", true, {}},          {"23 0 R", false, {}},  // a cycle
        {"[/And 21 0 R 21 0 R]", true, {}},                          // a repeat is not a cycle
    };
    for (const Case& c : cases) {
        const Visibility v = ask(document, "<< /Type /OCMD /OCGs [21 0 R] /VE " + c.ve + " >>");
        EXPECT_EQ(v.visible, c.visible) << c.ve;
        EXPECT_EQ(v.needed, c.needed) << c.ve;
    }
    // The expression that showed content above hides it here, because the list now holds the
    // hidden A and the verdict is still Undecided.
    EXPECT_FALSE(ask(document, "<< /Type /OCMD /OCGs [20 0 R] /VE [/Or 21 0 R 5] >>").visible);
}

// Each round adds one array and so one level of depth. An even number of /Not gives back the
// verdict of the inner value.
std::string nested(int depth, const std::string& inner) {
    std::string e = inner;
    for (int i = 0; i < depth; ++i) e = "[/Not " + e + "]";
    return e;
}

TEST(VisibilityExpression, LimitsOfDepthSizeAndSteps) {
    const cos::Document document = groups_document();
    RedactionReport report;
    RedactionContext context = new_redaction_context({}, false, report);
    context.hidden_groups = {kA};
    const auto evaluate = [&](const std::string& text) {
        // A new walk per call, so that each expression starts with the full budget.
        VisibilityWalk walk;
        return evaluate_visibility_expression(context, document, parse_text_object(text), 0, walk);
    };
    // 64 arrays put the group at depth 64; 65 put it beyond the limit.
    EXPECT_EQ(evaluate(nested(64, "21 0 R")), VisibilityVerdict::Visible);
    // The group now sits at depth 65, and its Undecided passes up unchanged through every /Not.
    EXPECT_EQ(evaluate(nested(65, "21 0 R")), VisibilityVerdict::Undecided);
    VisibilityWalk deep;
    // B is not hidden, but past the depth limit the walk has to assume that a hidden group may
    // follow.
    EXPECT_TRUE(
        may_depend_on_hidden(context, document, parse_text_object(nested(65, "21 0 R")), 0, deep));
    VisibilityWalk collect;
    ObjectIdSet out;
    EXPECT_FALSE(collect_needed_hidden_groups(document, parse_text_object(nested(65, "21 0 R")),
                                              context.hidden_groups, 0, collect, out));
    // The step budget ends a walk of 4,096 nodes; an array of 4,098 items
    // is refused by its size alone.
    std::string items = "[/Or";
    // The array costs one step and each operand another: 4,095 steps, just inside the budget of
    // 4,096.
    for (int i = 0; i < 4094; ++i) items += " 21 0 R";
    EXPECT_EQ(evaluate(items + "]"), VisibilityVerdict::Visible);
    EXPECT_EQ(evaluate(items + " 21 0 R 21 0 R 21 0 R]"), VisibilityVerdict::Undecided);
    // Three steps pay for the array and two operands; the third operand finds none left, which
    // leaves the whole expression undecided.
    VisibilityWalk short_walk{.guard = {}, .budget = 3};
    EXPECT_EQ(
        evaluate_visibility_expression(
            context, document, parse_text_object("[/And 21 0 R 21 0 R 21 0 R]"), 0, short_walk),
        VisibilityVerdict::Undecided);
    EXPECT_EQ(evaluate("<< /Type /OCG >>"), VisibilityVerdict::Undecided);  // inline group
}

// Object 24 asks for all of A, so it is hidden at first and cached under its own id, not under
// that of A. Once the hidden set is cleared a fresh evaluation would say visible, so the second
// false can only come from the cache.
TEST(OptionalContentVisible, CachesAnswersForReferencesOnly) {
    const cos::Document document = groups_document();
    RedactionReport report;
    RedactionContext context = new_redaction_context({}, false, report);
    EXPECT_TRUE(optional_content_visible(context, document, parse_text_object("20 0 R")));
    EXPECT_TRUE(context.visibility_cache.empty());  // not removing layers: nothing is touched
    context.remove_hidden_layers = true;
    context.hidden_groups = {kA};
    EXPECT_FALSE(optional_content_visible(context, document, parse_text_object("24 0 R")));
    ASSERT_TRUE(context.visibility_cache.contains({24, 0}));
    context.hidden_groups.clear();  // a second answer comes from the cache
    EXPECT_FALSE(optional_content_visible(context, document, parse_text_object("24 0 R")));
}

// A string with the same bytes as a policy name must not pass for one.
TEST(NameObjectBytes, OnlyNames) {
    EXPECT_EQ(name_object_bytes(cos::Object::name("AllOn")), "AllOn");
    EXPECT_EQ(name_object_bytes(cos::Object::string("AllOn")), std::nullopt);
}

}  // namespace
}  // namespace ts::redact
