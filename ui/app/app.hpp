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
#include "ui/app/app_scopes.hpp"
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
struct ControlChannel;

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

}  // namespace ts::ui
