#pragma once
// The crash-recovery folder: snapshots "{key}.pdf" with their metadata
// "{key}.json", and one locked "instance-{pid}-{n}.lock" per running
// instance, so that a starting instance offers only the snapshots of
// instances that are gone.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/owned_fd.hpp"
#include "ui/recovery/recovery_meta.hpp"

namespace ts::ui {

// Snapshots are the program's own files: read up to the largest document
// the engine opens, not the 128 MiB of files the user names.
inline constexpr std::uint64_t kSnapshotLimit = 1'073'741'824;
inline constexpr std::string_view kHeldElsewhere = "held by another instance";

// This instance's lock: an exclusive flock on its lock file. flock, unlike
// fcntl record locks, survives the process closing other descriptors of the
// same file. Dropping it unlinks the file while still holding the lock, so
// that nobody who locks the name afterwards loses a file.
class InstanceLock {
  public:
    InstanceLock(std::string name, std::filesystem::path path, base::OwnedFd file);
    InstanceLock(InstanceLock&&) noexcept = default;
    InstanceLock& operator=(InstanceLock&&) noexcept = default;
    ~InstanceLock();

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::string name_;
    std::filesystem::path path_;
    base::OwnedFd file_;
};

// Claimed at most once per process, then shared by every copy of the store.
struct RecoveryLockCell {
    std::once_flag claimed;
    std::optional<InstanceLock> lock;
};

struct RecoveryStore {
    std::filesystem::path folder;
    std::shared_ptr<RecoveryLockCell> lock = std::make_shared<RecoveryLockCell>();

    // Claims the lock on first use; the lock file's name, if one is held.
    std::optional<std::string> lock_name() const;
};

// The profile folder's "Recovery", or none without a profile folder.
std::optional<std::filesystem::path> recovery_folder_path();

// Makes the folder (mode 0700) and locks a fresh lock file in it; logs and
// gives none when that fails.
std::optional<InstanceLock> claim_recovery_instance_lock(const std::filesystem::path& folder);

// The snapshots no live instance owns, newest first.
std::vector<RecoveryMeta> scan_recovery_folder(const RecoveryStore& store);

// False only when the writer's lock file is locked by a live process; a
// stale lock file found on the way is removed.
bool should_offer_snapshot(const RecoveryStore& store, const RecoveryMeta& meta);

// "{key}.pdf", then "{key}.json", each written atomically with mode 0600.
std::expected<void, std::string> write_recovery_snapshot(const RecoveryStore& store,
                                                         const RecoveryMeta& meta,
                                                         std::span<const std::uint8_t> bytes);

// Writes the metadata unless a readable one for the same key is there.
void write_recovery_metadata(const RecoveryStore& store, const RecoveryMeta& meta);

// The snapshot's bytes; any thread.
std::expected<std::vector<std::uint8_t>, std::string> read_recovery_snapshot(
    const RecoveryStore& store, const std::string& key);

// Deletes "{key}.json", then "{key}.pdf"; errors are ignored.
void remove_recovery_files(const RecoveryStore& store, const std::string& key);

}  // namespace ts::ui
