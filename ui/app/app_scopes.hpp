#pragma once
// The views of the App that the composition hands to an area, declared
// without the App's definition, so that a file of the composition which only
// builds a scope and passes it on does not compile every area's record.
#include <cstddef>
#include <cstdint>

#include "ui/requests/area_scope.hpp"

namespace ts::engine {
struct ScriptEffects;
}

namespace ts::ui {

struct App;
struct AccessibilityScope;
struct ChosenFileTargets;
struct EditScope;
struct ExportScope;
struct FileDropTargets;
struct FilePickTargets;
struct OcrScope;
struct OpenScope;
struct PageToolAreas;
struct PrintScope;
struct TrustScope;

// The records an edit of the app's documents works on; what the documents'
// scripts ask for during an edit is handled at once.
EditScope edit_scope(App& app);

// What an area sees of the app.
AreaScope area_scope(App& app);

// What an open of a document works on.
OpenScope open_scope(App& app);

// The areas' records the page tools leave requests for.
PageToolAreas page_tool_areas(App& app);

// The document view of the tab over the app's records; an attached file a
// comment menu asked to open opens as a tab.
void document_view(App& app, std::size_t tab_index);

// What a change of the trusted certificates works on.
TrustScope trust_scope(App& app);

// Hands the document's signature check, when the step just taken left it
// pending, to the check thread; runs without a worker read it here.
void hand_over_signature_check(App& app, std::uint64_t document);

// What the print flow works on.
PrintScope print_scope(App& app);

// What the areas' runs over the app's records work on: the accessibility
// checker, the export tool and text recognition.
AccessibilityScope accessibility_scope(App& app);
ExportScope export_scope(App& app);
OcrScope ocr_scope(App& app);

// The records where a chosen, picked or dropped file may go.
ChosenFileTargets chosen_file_targets(App& app);
FilePickTargets file_pick_targets(App& app);
FileDropTargets file_drop_targets(App& app);

// Consumes the effects a document's scripts left, with the app's records.
void handle_document_script_requests(App& app, std::uint64_t document,
                                     engine::ScriptEffects effects);

// The modal tests of the per-frame steps (each step tests its own set).
bool dialog_open(const App& app);
bool in_modal_state(const App& app);
bool modal_besides_password_prompt(const App& app);

}  // namespace ts::ui
