#pragma once
// The one application object: everything the interface shows and the
// handles to background work; used only on the interface thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "edit/text_format.hpp"
#include "engine/adapters/compare.hpp"
#include "render/reading_mode.hpp"
#include "ui/app/command_line.hpp"
#include "ui/app/file_lists.hpp"
#include "ui/app/frame_polls.hpp"
#include "ui/app/last_session.hpp"
#include "ui/app/password_request.hpp"
#include "ui/app/startup_opening.hpp"
#include "ui/app/workspace_mode.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/chrome/reveal.hpp"
#include "ui/chrome/window_frame.hpp"
#include "ui/commands/dialog_kind.hpp"
#include "ui/commands/queued_command.hpp"
#include "ui/commands/tool_states.hpp"
#include "ui/comments/comment_props_state.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/dialogs/prompt_records.hpp"
#include "ui/dialogs/property_states.hpp"
#include "ui/docking/dock_state.hpp"
#include "ui/editing/page_clipboard.hpp"
#include "ui/editing/pending_records.hpp"
#include "ui/editing/running_edit.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/home/folder_listing.hpp"
#include "ui/motion/motion.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/panels/bookmark_op.hpp"
#include "ui/recovery/recovery_meta.hpp"
#include "ui/recovery/recovery_store.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/settings/records.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/standins/combine.hpp"
#include "ui/standins/redaction.hpp"
#include "ui/standins/tags_panel_state.hpp"
#include "ui/updates/update_check.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/notices.hpp"
#include "ui/word_count_ui/word_count_request.hpp"
#include "ui/zoom_snap/image_clipboard.hpp"
#include "ui/zoom_snap/zoom_snap.hpp"

namespace ts::ui {

class ShellContext;
struct Language;

// The side panel of Read mode; none is 11.
inline constexpr std::uint8_t kNoSidePanel = 11;

// The last comparison: the older and the newer document, the text changes
// found, the change selected in the Compare tab, the view option (1 side by
// side, 0 the newer file only) and the number of visual differences.
struct CompareState {
    bool has_result = false;
    bool show = false;
    DocumentId older = 0;
    DocumentId newer = 0;
    std::vector<engine::TextChange> changes;
    std::optional<std::size_t> selected_change;
    std::uint8_t view = 1;
    bool view_set = false;
    std::uint64_t visual_count = 0;
};

struct AccessibilityReport {
    bool exists = false;
    DocumentId document = 0;
};

struct App {
    // Documents and tabs.
    engine::Engine engine;
    std::vector<DocumentTab> tabs;
    std::optional<std::size_t> active_tab;
    ViewDefaults default_view;
    std::vector<std::string> closed_tabs;  // oldest first
    LastSession last_session;              // to reopen at start

    // Interface state.
    std::shared_ptr<ShellContext> gui_context;
    NoticeState notice;
    std::optional<ProgressNotice> progress_notice;
    std::optional<DialogKind> dialog;
    std::optional<DialogKind> last_dialog;
    std::uint64_t dialog_changes = 0;
    std::optional<std::string> held_window_state;
    bool window_sized = false;
    bool list_store_ids = false;
    std::string language = "auto";
    // The Preferences date pattern while it is typed and may not parse.
    std::optional<std::string> date_format_draft;
    DockState docking;  // restored only when it reads and validates

    // Settings held as bytes.
    HeldSettings settings;

    // The rest of the settings record.
    std::vector<RecentFile> recent_files;
    std::optional<LastSession> closing_session;  // captured when a close began
    bool closing = false;
    std::vector<std::string> pinned_folders;
    // The Home page's pinned folders: the last scan's listings, the folders
    // shown in full, the running scan's slot and when the last one started.
    std::vector<FolderListing> folder_listings;
    std::vector<std::string> expanded_folders;
    std::shared_ptr<FolderScanSlot> folder_scan;
    bool folder_rescan_requested = false;
    std::optional<double> last_folder_scan;
    bool system_title_bar = false;
    // Offering the system title bar needs texts for it; nothing sets them.
    std::optional<std::pair<std::string, std::string>> title_bar_texts;
    bool reload_changed_files = true;
    bool highlight_fields = false;
    bool comments_panel_closed = false;
    bool right_panel_closed = false;
    bool flatten_fill_sign = false;
    double fill_text_size = 10.0;
    std::optional<render::ReadingParams> reading_params;
    CommentToolState comment_tools;
    std::optional<CommentPropsState> comment_props;  // the open properties dialog's
    PropertyDialogStates property_dialogs;
    std::optional<SignGraphic> signature;
    std::optional<SignGraphic> initials;
    SignAppearance sign_graphic;
    std::vector<DigitalIdEntry> digital_ids;
    std::vector<CustomStamp> custom_stamps;
    std::vector<SavedAction> actions;
    CombineColumns combine_columns;
    std::uint8_t combine_view = 0;  // 0 grid, 1 list
    float combine_zoom = 1.0f;
    RedactPrefs redact_prefs;

    // Applied state of the per-frame settings.
    bool fonts_installed = false;
    bool fonts_ready = false;
    std::uint8_t font_variant = 0;
    const Language* glyphs_added_for = nullptr;  // the catalog baked into the atlas
    bool dark_applied = false;
    bool theme_reinstall = false;  // the theme changed within a frame
    std::optional<float> last_ui_scale;
    // The system's motion preference and the toolkit style it put aside.
    MotionState motion;
    std::optional<Modifiers> wheel_latch;
    bool content_shown = false;

    // Modal state besides the dialog (owned by later features).
    std::optional<PendingClose> pending_close;
    std::optional<PendingSave> pending_save;  // while "Save over the changed file?" asks
    std::optional<PasswordRequest> password_request;
    std::optional<PermissionsRequest> permissions_request;
    std::optional<ExternalLinkRequest> pending_external_link;
    std::optional<LinkedPdfRequest> pending_linked_pdf;
    bool show_updates = false;  // the update card's window
    // The update check: no checker is installed in this edition.
    std::shared_ptr<UpdateChecker> update_checker;
    UpdateState update_state;
    // The JavaScript console: its input and the lines it shows, in order.
    std::string console_input;
    std::vector<std::string> console_log;
    // The Word count dialog's options and the count it shows.
    WordCountOptions word_count_options;
    WordCountRequest word_count_request;
    // The edit running on its worker, and cancelled ones not yet ended.
    std::optional<RunningEdit> running_edit;
    std::vector<RunningEdit> cancelled_edits;
    // How long an edit may hold the frame before it goes on in the
    // background; none: until it has ended (headless runs and tests).
    std::optional<std::chrono::milliseconds> edit_frame_wait;

    // Drawing.
    bool combine_tab_open = false;
    bool combine_tab_selected = false;
    std::string last_window_title;
    bool full_screen = false;
    bool palette_open = false;
    std::string palette_query;

    // Main area and workspace modes.
    WorkspaceMode mode = WorkspaceMode::All;
    WorkspaceMode default_mode = WorkspaceMode::All;
    std::optional<WorkspaceMode> forced_mode;
    std::optional<std::string> tools_pane;
    bool tools_panel_open = true;
    std::vector<PanelId> panel_reveal_queue;
    PageTool page_tool = PageTool::Select;
    bool form_preview = false;
    // The style of the next text box the add-text tool places (no text, no rectangle).
    TextBoxSpec new_text_format;
    std::uint8_t side_panel = kNoSidePanel;
    std::optional<BookmarkRename> bookmark_rename;  // the open rename box
    std::optional<engine::OutlinePath> dragged_bookmark;  // the Bookmarks tab's drag
    PageClipboard page_clipboard;
    CompareState compare;
    // Signature rows open in the Signatures tab, by field name, for the run.
    std::vector<std::string> expanded_signatures;
    AccessibilityReport accessibility_report;
    TagsPanelState tags_panel;

    // Opening documents; the worker goes first when the App is dropped.
    bool synchronous_work = false;
    std::uint64_t last_open_job_id = 0;
    // The latest job whose document was shown on opening: the workers may
    // finish an earlier-named file after a later one, which stays shown.
    std::uint64_t newest_shown_open_job = 0;
    std::vector<PendingOpen> pending_opens;
    std::unique_ptr<OpenWorkerThread> open_worker;
    std::optional<StartupOpening> startup_opening;  // until the first frame's opens answered
    std::optional<double> open_progress_since;      // input time the waiting began

    // Window chrome: the window's own frame (none: the system draws it),
    // the decorations last sent (0 not yet, 1 own frame, 2 system frame),
    // the Combine files tool's state with the render threads of its retired
    // pools, and the calls to the file manager.
    std::optional<WindowControls> window_controls;
    std::uint8_t decorations_applied = 0;
    CombineState combine;
    std::vector<renderpool::WorkerThread> retired_render_threads;
    std::unique_ptr<RevealCalls> reveal_calls = std::make_unique<RevealCalls>();
    // Files changed on disk, and the per-frame timers.
    FileWatcher file_watcher;
    double last_autosave_time = 0;
    std::shared_ptr<ExportProgress> export_progress;
    // Drops, picks and opens queued by other threads.
    std::shared_ptr<FileLists> file_lists = std::make_shared<FileLists>();
    std::optional<PendingPageInsertion> pending_page_insertion;
    // Commands, their keys and the closing of the window.
    bool home_tab_open = false;  // the Home page is one more tab position
    bool quit_confirmed = false;
    std::shared_ptr<std::atomic<bool>> unsaved_flag = std::make_shared<std::atomic<bool>>(false);
    std::optional<PageTool> remembered_tool;     // while Space holds the hand tool
    std::vector<QueuedCommand> queued_commands;  // pressed this frame
    std::vector<QueuedCommand> held_commands;    // pressed last frame, run after the tab's action
    bool open_requested = false;
    std::optional<std::uint8_t> read_mode_side_panel;
    DialogStates dialog_states;
    // Documents entering tabs: a new document's wish for full screen, the
    // crash-recovery folder (none without a profile folder), the snapshots
    // on offer, newest first, and the key of each document snapshotted.
    std::optional<DocumentId> full_screen_request;
    std::optional<RecoveryStore> recovery;
    std::vector<RecoveryMeta> recovery_candidates;
    std::map<DocumentId, std::string> recovery_keys;
    // Stands in for what a file dialog would answer (tests, automation).
    std::optional<std::vector<std::string>> preset_file_answer;
    // A folder that exports write into without asking (automation).
    std::optional<std::string> export_folder;
    // Launch options and tool commands: the "View more" state of the tool
    // lists, and what tool commands prime for their dialogs.
    bool tool_lists_expanded = false;
    ToolDialogStates tool_dialogs;
    // Area snapshots: whether they go to the system clipboard, the clipboard
    // itself, and the picture the last one took.
    bool system_clipboard = true;
    std::shared_ptr<ImageClipboard> image_clipboard = system_image_clipboard();
    LastSnapshot last_snapshot;
};

// The App with its defaults.
App default_app();

// The active document tab, when `active_tab` names one.
DocumentTab* active_document_tab(App& app);
const DocumentTab* active_document_tab(const App& app);

// The modal tests of the per-frame steps (each step tests its own set).
bool dialog_open(const App& app);
bool in_modal_state(const App& app);
bool modal_besides_password_prompt(const App& app);

}  // namespace ts::ui
