#pragma once
// The signing area's own record (a member of the program), the work it has
// running, and the records of the program that its functions read and
// write, gathered for each call.
#include <imgui.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "engine/signature_image.hpp"
#include "sign/certificate.hpp"
#include "sign/certificate_store.hpp"
#include "sign/signing_key.hpp"
#include "ui/fill_sign/signature_paint.hpp"
#include "ui/settings/records.hpp"
#include "ui/sign_ui/background_task.hpp"
#include "ui/sign_ui/certificate_viewer.hpp"
#include "ui/sign_ui/signing_records.hpp"

namespace ts::ui {

struct Documents;
struct FileWatcher;
struct NoticeState;
struct Requests;
class ShellContext;

// An ID file that was read or made: where it is and its certificate.
struct AddedId {
    std::string path;
    sign::Certificate certificate;
};
using AddedIdAnswer = std::expected<AddedId, std::string>;
using SigningKeyAnswer = std::expected<sign::DigitalId, std::string>;

// What "Sign" takes to the save picker and on to the signer.
struct SigningRequest {
    SignOptions options;
    SignatureGraphicChoice graphic;  // remembered after a success
    sign::DigitalId identity;
    engine::DocumentId document = 0;
    std::string suggested_name;  // of the signed copy
};

// A digital ID being added (read from its file, or made) for the dialog
// of one generation.
struct IdWork {
    std::uint64_t generation = 0;
    BackgroundTask<AddedIdAnswer> task;
};
// The key of the chosen ID being read for "Sign".
struct KeyWork {
    std::uint64_t generation = 0;
    // Or why the graphic can't be drawn, told once the key has been read.
    std::expected<SignOptions, std::string> options;
    SignatureGraphicChoice graphic;
    engine::DocumentId document = 0;
    std::string suggested_name;
    BackgroundTask<SigningKeyAnswer> task;
};
// A signed copy being made and written.
struct SigningWork {
    engine::DocumentId document = 0;
    std::string path;
    SignatureGraphicChoice graphic;
    BackgroundTask<std::expected<cos::SharedBytes, std::string>> task;
};

// A picture chosen with "Choose image…" being read for the dialog of one
// generation; a failure is the notice's text.
struct SignatureImageWork {
    std::uint64_t generation = 0;
    BackgroundTask<std::expected<engine::SignatureImage, std::string>> task;
};

struct SignState {
    std::optional<PendingSignature> pending;
    // The masked fields drawn for the signing under way, wiped with it.
    std::vector<ImGuiID> secret_fields;
    std::optional<IdWork> id_work;
    std::optional<KeyWork> key_work;
    std::optional<SigningWork> signing;
    // Set when a signed copy is ready for the save picker.
    std::optional<SigningRequest> ready_to_save;
    // Set when "Browse…" asks for an ID file.
    bool id_file_pick_requested = false;
    // Set when "Choose image…" asks for a signature picture.
    bool image_pick_requested = false;
    std::optional<SignatureImageWork> image_work;
    // The appearance preview's graphic, uploaded once until it changes.
    SignatureTextureCache preview_texture;
    // The page drawn last: a page newly shown puts the keyboard in its
    // first field.
    std::optional<std::uint8_t> drawn_page;
    // The platform store's IDs are listed (the program, not its tests).
    bool list_store_ids = false;
    // The Certificate Viewer's state, while its dialog is open.
    std::optional<CertificateViewerState> certificate_viewer;
};

// The program's records a signing reads and changes; the program builds one
// for each call.
struct SignScope {
    SignState& sign;
    std::vector<DigitalIdEntry>& ids;
    SignatureGraphicChoice& remembered_graphic;
    // The signature saved by Fill & Sign, a graphic the appearance can show.
    const std::optional<SignGraphic>& saved_signature;
    // Uploads the preview's textures; none in runs without a window.
    ShellContext* shell = nullptr;
    Documents& documents;
    Requests& requests;
    NoticeState& notice;
    FileWatcher& file_watcher;
    // The folder new ID files go into instead of the profile's.
    const std::optional<std::string>& preset_folder;
    bool store_listing_enabled = false;
    const sign::CertificateStore& store;
    // Work runs in the frame instead of on a thread.
    bool synchronous = false;
    std::function<void()> repaint;  // any thread
    // Commit what is still being typed in the active tab, or in a
    // document's tab; false when that refuses.
    std::function<bool()> commit_pending_text_edit;
    std::function<bool(engine::DocumentId)> commit_pending_edits;
    // Opens the Signatures side panel.
    std::function<void()> show_signatures_panel;
    // Takes the check the reload of a signed copy leaves pending to the
    // check thread; without it the reload checks in the call.
    std::function<void(engine::DocumentId)> hand_over_signature_check;
};

// Drops the signing under way, wiping its passwords and their fields.
void drop_pending_signature(SignState& sign);

// True once for each page newly shown (its first field takes the keyboard).
bool page_newly_shown(SignState& sign, std::uint8_t page);

// Whether work of the signing is running.
bool signing_busy(const SignState& sign);

}  // namespace ts::ui
