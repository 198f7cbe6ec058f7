#pragma once
// The one application object: the composition of every area's record and
// the handles to background work; used only on the interface thread.
#include <memory>
#include <optional>

#include "ui/actions_ui/action_wizard_state.hpp"
#include "ui/comments/comment_summary.hpp"
#include "ui/document_files/document_reloads.hpp"
#include "ui/files/folder_writes.hpp"
#include "ui/document_files/save_run.hpp"
#include "ui/app/startup_opening.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/chrome_state.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/docking/dock_state.hpp"
#include "ui/document_files/files_area.hpp"
#include "ui/export_ui/export_runs.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/editing_state.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/files/create_combined.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/files/open_scope.hpp"
#include "ui/fill_sign/fill_sign_state.hpp"
#include "ui/home/home_state.hpp"
#include "ui/links/web_link_search.hpp"
#include "ui/local_ai/assistant_state.hpp"
#include "ui/ocr_ui/ocr_area.hpp"
#include "ui/open_worker/opening.hpp"
#include "ui/optimize_ui/optimize_state.hpp"
#include "ui/organize/organize_area.hpp"
#include "ui/panels/panels_state.hpp"
#include "ui/preferences/applied_look.hpp"
#include "ui/print_ui/print_dialog_state.hpp"
#include "ui/print_ui/print_jobs.hpp"
#include "ui/recovery/recovery_state.hpp"
#include "ui/redact_ui/redact_area.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/sign_ui/certificate_actions.hpp"
#include "ui/sign_ui/sign_state.hpp"
#include "ui/open_worker/signature_checks.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/combine_grid/grid_state_handle.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/compare_ui/compare_area.hpp"
#include "ui/updates/updates_state.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/notices.hpp"
#include "ui/word_count_ui/word_count_request.hpp"
#include "ui/zoom_snap/snapshots.hpp"

namespace ts::ui {

class ShellContext;
struct AccessibilityScope;
struct ControlChannel;
struct ExportScope;

struct App {
    // The areas, each with its own record.
    Documents documents;
    Workspace workspace;
    Requests requests;
    Dialogs dialogs;
    Chrome chrome;
    AppliedLook look;
    Panels panels;
    CompareRuns compare;
    WebLinkSearch web_link_search;                 // for "Create links from URLs"
    OrganizeArea organize;                         // Split document and Extract pages runs
    FilesArea files;  // saves, reloads and result files going into folders
    // Create PDF from several files, oldest first.
    std::vector<CombinedCreation> combined_creations;
    CommentSummaryRuns comment_summary_runs;       // comment summaries being made
    CommentToolState comment_tools;
    Editing editing;
    DockState docking;  // restored only when it reads and validates
    HomeState home;
    WordCount word_count;
    OptimizeState optimize;
    ActionWizardState action_wizard;
    CombineState combine;
    // The grid of the Combine view: page pictures, expanded page lists.
    std::shared_ptr<CombineGridState> combine_grid = make_combine_grid_state();
    Recognition recognition;
    ExportRuns export_runs;
    RedactArea redaction;
    FillSignState fill_sign;
    PrintDialogState print_dialog;
    PrintJobs print_jobs;
    SignState sign;
    AssistantState assistant;  // the local assistant's session

    // Settings: the record's values and the parts held as bytes.
    UserSettings user_settings;
    HeldSettings settings;

    // Notices.
    NoticeState notice;
    std::optional<ProgressNotice> progress_notice;

    // Services.
    std::shared_ptr<ShellContext> gui_context;
    Opening opening;
    SignatureChecks signature_checks;  // after a trust change or a step on a signed file
    std::optional<StartupOpening> startup_opening;  // until the first frame's opens answered
    FileWatcher file_watcher;
    RecoveryState recovery;
    Updates updates;
    FileTransfers transfers;
    Snapshots snapshots;
    // Work that would go to a worker runs in the frame (headless runs, tests).
    bool synchronous_work = false;
    // The automation channel: set only when the control plug-in is installed.
    std::shared_ptr<ControlChannel> control;
};

// The App with its defaults.
App default_app();

// The records an edit of the app's documents works on; what the documents'
// scripts ask for during an edit is handled at once.
EditScope edit_scope(App& app);

// What an area sees of the app.
AreaScope area_scope(App& app);

// What an open of a document works on.
OpenScope open_scope(App& app);

// What a change of the trusted certificates works on.
TrustScope trust_scope(App& app);

// Hands the document's signature check, when the step just taken left it
// pending, to the check thread; runs without a worker read it here.
void hand_over_signature_check(App& app, DocumentId document);

// What the print flow works on.
PrintScope print_scope(App& app);

// What the areas' runs over the app's records work on: the accessibility
// checker, the export tool and text recognition.
AccessibilityScope accessibility_scope(App& app);
ExportScope export_scope(App& app);
OcrScope ocr_scope(App& app);

// Consumes the effects a document's scripts left, with the app's records.
void handle_document_script_requests(App& app, DocumentId document,
                                     engine::ScriptEffects effects);

// The modal tests of the per-frame steps (each step tests its own set).
bool dialog_open(const App& app);
bool in_modal_state(const App& app);
bool modal_besides_password_prompt(const App& app);

}  // namespace ts::ui
