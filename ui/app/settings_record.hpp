#pragma once
// The settings record: the user's preferences and remembered state, stored as
// one compact JSON object under "tessolan" in the window shell's store, read
// once at start-up and written at every save. Each member lives in the
// record of its area between the two.
#include <string>
#include <string_view>
#include <type_traits>

namespace ts::ui {

struct Chrome;
struct CommentToolState;
struct DockState;
struct Documents;
struct HeldSettings;
struct HomeState;
struct RedactArea;
struct SessionReopening;
struct TrustScope;
struct UserSettings;
struct Workspace;

// The records whose members the settings record holds: read into at
// start-up, written from at every save.
template <bool ReadInto>
struct SettingsParts {
    template <class T>
    using Ref = std::conditional_t<ReadInto, T&, const T&>;
    Ref<Chrome> chrome;
    Ref<CommentToolState> comment_tools;
    Ref<DockState> docking;
    Ref<Documents> documents;
    Ref<HomeState> home;
    Ref<RedactArea> redaction;
    Ref<HeldSettings> settings;
    Ref<UserSettings> user_settings;
    Ref<Workspace> workspace;
};
using SettingsTargets = SettingsParts<true>;
using SettingsSources = SettingsParts<false>;

// Applies a stored record to freshly built records; the trusted
// certificates it holds take effect through `trust`. Nothing is reported: a
// member that is missing or refused keeps its value, and a text that is not
// one JSON value keeps them all.
void restore_settings(const SettingsTargets& to, const TrustScope& trust, std::string_view text);

// The record of the current state, the last session with the documents
// start-up is still reopening; identical state gives identical bytes.
std::string write_settings(const SettingsSources& from, const SessionReopening& reopening);

}  // namespace ts::ui
