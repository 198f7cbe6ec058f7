/*
 * Checks labels put together from a fixed wording and a run-time part, and the case mapping that
 * follows the interface language. Small catalogs written here stand in for the embedded ones, so
 * the expected strings don't depend on the real translations. A LanguageScope makes one of these
 * languages current for the thread, the label functions translate by it, and the end of the scope
 * puts English back.
 */
#include "ui/i18n/composed_labels.hpp"

#include <gtest/gtest.h>

#include "ui/i18n/languages.hpp"

namespace ts::ui {
namespace {

// Keeps a language current for one block. The end sets row 0, not the language that was current
// before, so after a nested scope the outer block would go on in English. The language is held by
// address and must outlive the scope.
struct LanguageScope {
    explicit LanguageScope(const Language& language) { set_current_language(language); }
    ~LanguageScope() { set_current_language(LANGUAGES[0]); }
};

// A catalog line has three tab-separated fields: a tag that may be empty, the source and the
// translation. "Undo" comes as a pattern around {action} but "Redo" as a bare word, which covers
// two ways of building a label.
const Language kGerman{"de",
                       "Deutsch",
                       "\tUndo {action}\t{action} r\u00FCckg\u00E4ngig\n"
                       "\tFill in {name}\t{name} ausf\u00FCllen\n"
                       "\tRedo\tWiederholen\n"
                       "\tChange {key}\t{key} \u00E4ndern\n"
                       "\tTitle\tTitel\n"
                       "\tRotate pages\tSeiten drehen\n"
                       "\tNothing to undo\tNichts\n"
                       "\tImport {name}\t{name} importieren\n"
                       "\tSaved\tGespeichert\n"
                       "@id\tfile.word_count\tW\u00F6rter z\u00E4hlen\u2026\n"
                       "\tWord count\tWortanzahl\n",
                       plural_one_other,
                       false,
                       {},
                       {}};

// The source carries the two English forms, the translation the three that plural_cs picks from.
// "(few)" marks the middle one so that a case shows which form was taken.
const Language kCzech{"cs",
                      "cs",
                      "@plural\tDelete {n} field|Delete {n} fields\tSmazat {n} pole|"
                      "Smazat {n} pole (few)|Smazat {n} pol\u00ED\n",
                      plural_cs,
                      false,
                      {},
                      {}};

const Language kTurkish{
    "tr", "T\u00FCrk\u00E7e", "\tFile info\tdosya bilgisi\n", plural_none, false, {}, {}};
const Language kGreek{"el", "el", "", plural_one_other, false, {}, {}};

TEST(Labels, EnglishLabels) {
    // "+3" is read as 3 and written back without its sign. 18446744073709551616 is 2^64, one more
    // than a 64-bit count can hold, so that label stays as it is.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Undo Fill in Name", "Undo Fill in Name"},
        {"Undo", "Undo"},
        {"Undo Delete 1 fields", "Undo Delete 1 field"},
        {"Redo Delete +3 fields", "Redo Delete 3 fields"},
        {"Undo Delete 18446744073709551616 fields", "Undo Delete 18446744073709551616 fields"},
    };
    for (const auto& [label, expected] : cases) {
        EXPECT_EQ(undo_redo_label(label), expected) << label;
    }
    EXPECT_EQ(tr_action_label("Delete 1 fields"), "Delete 1 field");
}

TEST(Labels, GermanTable) {
    LanguageScope german(kGerman);
    // There is no "Redo {action}" entry, so "Redo Change Title" becomes the translated word, a
    // space and the translated action.
    const std::pair<std::string_view, std::string_view> undo_cases[] = {
        {"Undo Fill in Feld 1", "Feld 1 ausf\u00FCllen r\u00FCckg\u00E4ngig"},
        {"Undo Fill in ", " ausf\u00FCllen r\u00FCckg\u00E4ngig"},
        {"Undo", "Undo"},
        {"Nothing to undo", "Nichts"},
        {"Redo Change Title", "Wiederholen Titel \u00E4ndern"},
        {"Redo Import a.pdf", "Wiederholen a.pdf importieren"},
    };
    for (const auto& [label, expected] : undo_cases) {
        EXPECT_EQ(undo_redo_label(label), expected) << label;
    }
    // The value of {key} is looked up as well: "Title" gives "Titel", but "Colour" has no entry
    // and the whole label stays English.
    const std::pair<std::string_view, std::string_view> action_cases[] = {
        {"Change Title", "Titel \u00E4ndern"},
        {"Change Colour", "Change Colour"},
        {"Fill in Title", "Title ausf\u00FCllen"},  // a name is never translated
        {"Import", "Import"},
        {"Rotate pages", "Seiten drehen"},
    };
    for (const auto& [label, expected] : action_cases) {
        EXPECT_EQ(tr_action_label(label), expected) << label;
    }
    // The entry for the command id wins over the one for the same English text; an id without an
    // entry falls back to the text.
    EXPECT_EQ(tr_command_label("file.word_count", "Word count"), "W\u00F6rter z\u00E4hlen\u2026");
    EXPECT_EQ(tr_command_label("file.other", "Word count"), "Wortanzahl");
    EXPECT_EQ(tr_history_label("{batch}", "Rotate pages"), "Seiten drehen");
    EXPECT_EQ(tr_history_label("{batch}", std::nullopt), "{batch}");
    EXPECT_EQ(tr_history_label("Fill in {name}", "Feld"), "Feld ausf\u00FCllen");
    EXPECT_EQ(tr_history_label("Fill in {name}", std::nullopt), "{name} ausf\u00FCllen");
    // With a closing brace ahead of the opening one the label comes back unchanged and the detail
    // is not used.
    EXPECT_EQ(tr_history_label("Close} {x}", "v"), "Close} {x}");
}

TEST(Labels, CzechDeleteFields) {
    LanguageScope czech(kCzech);
    // By plural_cs, 3 takes form 1 and 5 takes form 2. A sign without digits, a negative or
    // spelled-out number, or one too large for 64 bits leaves the label in English.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Delete 3 fields", "Smazat 3 pole (few)"},
        {"Delete +3 fields", "Smazat 3 pole (few)"},
        {"Delete 5 fields", "Smazat 5 pol\u00ED"},
        {"Delete -3 fields", "Delete -3 fields"},
        {"Delete + fields", "Delete + fields"},
        {"Delete three fields", "Delete three fields"},
        {"Delete 3 field", "Delete 3 field"},
        {"Delete 99999999999999999999 fields", "Delete 99999999999999999999 fields"},
    };
    for (const auto& [label, expected] : cases)
        EXPECT_EQ(tr_action_label(label), expected) << label;
}

TEST(Labels, CaseMapping) {
    EXPECT_EQ(lower_for_language("ISTANBUL"), "istanbul");
    EXPECT_EQ(tr_upper("stra\u00DFe"), "STRASSE");
    {
        LanguageScope turkish(kTurkish);
        EXPECT_EQ(lower_for_language("I\u0130K"), "\u0131ik");
        EXPECT_EQ(tr_upper("File info"), "DOSYA B\u0130LG\u0130S\u0130");
        EXPECT_EQ(tr_upper("fill in"), "FILL IN");  // English fallback
    }
    {
        LanguageScope german(kGerman);
        // German keeps its capitals, since lowering would misspell the nouns.
        EXPECT_EQ(lower_for_language("Datei \u00D6FFNEN"), "Datei \u00D6FFNEN");
    }
    LanguageScope greek(kGreek);
    // The last sigma of the word must become the final form U+03C2, not U+03C3.
    EXPECT_EQ(lower_for_language("\u039F\u0394\u039F\u03A3"), "\u03BF\u03B4\u03BF\u03C2");
}

}  // namespace
}  // namespace ts::ui
