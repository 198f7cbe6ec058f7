// The recovery folder on disk: which snapshots a starting instance offers,
// and the lock files of instances that run, with real processes holding them.
#include "ui/recovery/recovery_store.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// The temporary stream is flushed and closed at the end of the statement, so the content is there
// for the next line to read.
void write_text(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The reverse of the conversion the scan makes when it falls back on a file's time. Negative
// seconds give a time before 1970.
void set_unix_time(const fs::path& path, std::int64_t seconds) {
    const auto system = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(system));
}

// For the key "a" the name is "a doc.pdf", while the scan's substitute would be "a.pdf", so the
// name shows whether the metadata was used.
std::string meta_json(const std::string& key, std::uint64_t saved_at,
                      std::optional<std::string> instance = std::nullopt) {
    return recovery_meta_to_json(
        {key, key + " doc.pdf", "/docs/" + key + ".pdf", saved_at, false, std::move(instance)});
}

// Points into the list, which must outlive the result; null when no entry has the key.
const RecoveryMeta* find(const std::vector<RecoveryMeta>& list, std::string_view key) {
    for (const RecoveryMeta& meta : list)
        if (meta.key == key) return &meta;
    return nullptr;
}

// A child process that locks the named files and waits to be killed.
class LockHolder {
  public:
    // Returns once the child holds the locks or has failed, so a test that checks ready() doesn't
    // race with it.
    explicit LockHolder(std::vector<fs::path> files) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        // The child leaves only through _exit or a signal. Returning would run the rest of the
        // test, and the destructors of objects copied by the fork, a second time.
        if (pid_ == 0) {
            for (const fs::path& file : files) {
                const int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0600);
                // Exiting here closes the child's end of the pipe without a byte sent, which the
                // parent reads as not ready.
                if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
            }
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            while (true) ::pause();
        }
        char byte = 0;
        ::close(ready[1]);
        // The parent has closed its own write end by now; otherwise a child that died early would
        // leave this read waiting for ever.
        ready_ = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~LockHolder() { kill(); }
    bool ready() const { return ready_; }
    void kill() {
        // Needed for more than tidiness: kill with -1 signals every process the user may signal,
        // and 0 the caller's whole process group.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // Makes a second call, such as the destructor's after an explicit kill, do nothing. The
        // wait before it ensures the child is gone, and its locks with it, when this returns.
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Six of the files must come back. By time they run: "mismatch" and "noenc" with the moment of
// writing, "bare" 200, "a" 100, "short" 50, "old" 0.
TEST(RecoveryScan, OffersOnlyUsableSnapshotsNewestFirst) {
    TestFolder folder;
    const fs::path& dir = folder.path();
    const RecoveryStore store{dir};
    write_text(dir / "a.pdf", "%PDF a");
    write_text(dir / "a.json", meta_json("a", 100));
    write_text(dir / "bare.pdf", "%PDF");
    set_unix_time(dir / "bare.pdf", 200);
    write_text(dir / "old.pdf", "%PDF");
    // Five seconds before 1970, which the scan must report as 0.
    set_unix_time(dir / "old.pdf", -5);
    write_text(dir / "mismatch.pdf", "%PDF");
    // Valid metadata whose key names a different snapshot, so the scan must discard it, including
    // its time of 150.
    write_text(dir / "mismatch.json", meta_json("other", 150));
    write_text(dir / "noenc.pdf", "%PDF");
    // "encrypted" is required, so this doesn't parse and the substitute is used. "short" below
    // lacks only the optional fields and is read as it stands.
    write_text(dir / "noenc.json", R"({"key":"noenc","name":"n","saved_at":1})");
    write_text(dir / "short.pdf", "%PDF");
    write_text(dir / "short.json",
               R"({"key":"short","name":"Short.pdf","saved_at":50,"encrypted":true})");
    // Never offered.
    write_text(dir / "upper.PDF", "%PDF");
    write_text(dir / ".pdf", "%PDF");
    // These two bytes are not valid UTF-8, so the stem can't serve as a key.
    write_text(dir / "\xff\xfe.pdf", "%PDF");
    fs::create_directory(dir / "folder.pdf");
    // The target is a regular file that is itself offered; following the link would list one
    // document twice.
    fs::create_symlink(dir / "a.pdf", dir / "link.pdf");
    write_text(dir / "notes.txt", "");

    const std::vector<RecoveryMeta> offered = scan_recovery_folder(store);
    std::vector<std::string> keys;
    for (const RecoveryMeta& meta : offered) keys.push_back(meta.key);
    EXPECT_EQ(keys.size(), 6u);
    ASSERT_TRUE(find(offered, "a"));
    EXPECT_EQ(*find(offered, "a"),
              (RecoveryMeta{"a", "a doc.pdf", "/docs/a.pdf", 100, false, std::nullopt}));
    struct Fallback {
        const char* key;
        std::uint64_t saved_at;  // 0: the file's time, not checked
        bool check_time;
    };
    // The last two keep the time they were written at, which the test can't know, so just their
    // other fields are compared.
    for (const Fallback& c : {Fallback{"bare", 200, true}, Fallback{"old", 0, true},
                              Fallback{"mismatch", 0, false}, Fallback{"noenc", 0, false}}) {
        SCOPED_TRACE(c.key);
        const RecoveryMeta* meta = find(offered, c.key);
        ASSERT_TRUE(meta);
        EXPECT_EQ(meta->name, std::string(c.key) + ".pdf");
        EXPECT_EQ(meta->path, std::nullopt);
        EXPECT_FALSE(meta->encrypted);
        EXPECT_EQ(meta->instance, std::nullopt);
        if (c.check_time) {
            EXPECT_EQ(meta->saved_at, c.saved_at);
        }
    }
    ASSERT_TRUE(find(offered, "short"));
    EXPECT_EQ(find(offered, "short")->path, std::nullopt) << "a missing path reads as null";
    EXPECT_TRUE(find(offered, "short")->encrypted);
    for (std::size_t i = 1; i < offered.size(); ++i)
        EXPECT_GE(offered[i - 1].saved_at, offered[i].saved_at) << "newest first";
}

// All four share the time 7, so the sort alone can't order them. The expected order is read from
// the folder itself, as it depends on the file system.
TEST(RecoveryScan, EqualTimesKeepTheListingOrder) {
    TestFolder folder;
    for (const char* key : {"p", "q", "r", "s"}) {
        write_text(folder.path() / (std::string(key) + ".pdf"), "%PDF");
        write_text(folder.path() / (std::string(key) + ".json"), meta_json(key, 7));
    }
    std::vector<std::string> listed;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.path().extension() == ".pdf") listed.push_back(entry.path().stem().string());
    std::vector<std::string> offered;
    for (const RecoveryMeta& meta : scan_recovery_folder(RecoveryStore{folder.path()}))
        offered.push_back(meta.key);
    EXPECT_EQ(offered, listed);
}

TEST(RecoveryScan, TheWritersLockDecides) {
    TestFolder folder;
    const fs::path& dir = folder.path();
    RecoveryStore store{dir};
    // Claims this process's lock, so the table below can include the store's own name.
    const std::optional<std::string> own = store.lock_name();
    ASSERT_TRUE(own);
    EXPECT_TRUE(fs::exists(dir / *own));
    write_text(dir / "instance-77-0.lock", "");  // left by a process that died
    LockHolder live({dir / "instance-88-0.lock"});
    ASSERT_TRUE(live.ready());

    struct Case {
        std::string instance;
        bool offered;
        bool file_after;  // whether the named file exists afterwards
    };
    // 88 is locked by the child, so its snapshot is hidden and its file stays. 77 can be locked,
    // which shows its owner is gone, and its file is removed. 99 has no file and gets none. The
    // own name is offered without touching its lock. The next four fail the name check for "..", a
    // space, the suffix and the prefix. "instance-.lock" passes that check but has no file.
    const Case cases[] = {
        {"instance-88-0.lock", false, true}, {"instance-77-0.lock", true, false},
        {"instance-99-0.lock", true, false}, {*own, true, true},
        {"instance-../x.lock", true, false}, {"instance-8 8.lock", true, false},
        {"instance-88-0.lck", true, false},  {"lock-88-0.lock", true, false},
        {"instance-.lock", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instance);
        const RecoveryMeta meta{"k", "k.pdf", std::nullopt, 1, false, c.instance};
        EXPECT_EQ(should_offer_snapshot(store, meta), c.offered);
        // A name with a slash leads to a path outside this folder's own entries, so its file isn't
        // looked for.
        if (c.instance.find('/') == std::string::npos) {
            EXPECT_EQ(fs::exists(dir / c.instance), c.file_after);
        }
    }
    EXPECT_TRUE(should_offer_snapshot(store, {"k", "k.pdf", std::nullopt, 1, false, std::nullopt}));
}

TEST(RecoveryLock, ASnapshotOfARunningProcessWaitsUntilItIsKilled) {
    TestFolder folder;
    // Two levels are missing: "profile" is made as a parent, "Recovery" as the private folder
    // itself.
    const fs::path dir = folder.path() / "profile" / "Recovery";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Another instance: claims its lock, snapshots a document, runs on.
        const RecoveryStore own{dir};
        const auto name = own.lock_name();
        if (!name) ::_exit(1);
        const std::vector<std::uint8_t> bytes = {'%', 'P', 'D', 'F'};
        const RecoveryMeta meta{"1-2-3", "Doc.pdf", std::nullopt, 5, false, name};
        if (!write_recovery_snapshot(own, meta, bytes)) ::_exit(1);
        // Sent only after the snapshot is on disk, so the parent can't scan too early. The message
        // doubles as the lock's name, which holds the child's process id.
        if (::write(ready[1], name->data(), name->size()) != ssize_t(name->size())) ::_exit(1);
        while (true) ::pause();
    }
    ::close(ready[1]);
    char buffer[128] = {};
    const ssize_t got = ::read(ready[0], buffer, sizeof buffer);
    ::close(ready[0]);
    ASSERT_GT(got, 0);
    // The text arrives without a terminator, so its length comes from the read.
    const std::string child_lock(buffer, static_cast<std::size_t>(got));

    struct stat info {};
    ASSERT_EQ(::stat(dir.c_str(), &info), 0);
    // The mask drops the bits for the file's kind and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folder is the user's alone";
    ASSERT_EQ(::stat((dir / "1-2-3.pdf").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir / "1-2-3.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const RecoveryStore store{dir};
    ASSERT_TRUE(store.lock_name());
    // The snapshot is there and well formed; the child's lock is the only thing that hides it.
    EXPECT_TRUE(scan_recovery_folder(store).empty()) << "its owner is running";
    EXPECT_TRUE(fs::exists(dir / child_lock));

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The same store is scanned again with nothing changed but the child's death, which released
    // its lock.
    const std::vector<RecoveryMeta> offered = scan_recovery_folder(store);
    ASSERT_EQ(offered.size(), 1u) << "offered once its owner died";
    EXPECT_EQ(offered[0].name, "Doc.pdf");
    EXPECT_FALSE(fs::exists(dir / child_lock)) << "the stale lock file goes";
    const auto bytes = read_recovery_snapshot(store, "1-2-3");
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(bytes->size(), 4u);
}

TEST(RecoveryLock, AFileLockedElsewhereUnderOurNameStays) {
    TestFolder folder;
    // Every name this process's counter can give in a test run.
    std::vector<fs::path> ours;
    // The counter belongs to the whole process, and earlier tests may have advanced it, so the
    // names from 0 to 63 are all taken rather than one guessed.
    for (int n = 0; n < 64; ++n)
        ours.push_back(folder.path() / ("instance-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(n) + ".lock"));
    LockHolder other(ours);
    ASSERT_TRUE(other.ready());
    // Opening works, as the file exists, but locking reports another holder. The claim gives up at
    // once and must not unlink the file.
    EXPECT_FALSE(claim_recovery_instance_lock(folder.path()));
    for (const fs::path& file : ours) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST(RecoveryLock, ReleasingUnlinksTheFileAndFreesTheLock) {
    TestFolder folder;
    fs::path path;
    {
        auto lock = claim_recovery_instance_lock(folder.path());
        ASSERT_TRUE(lock);
        path = lock->path();
        EXPECT_EQ(lock->name(), path.filename().string());
        // A second descriptor in the same process is enough to test the lock, since flock
        // conflicts between separately opened files.
        const int probe = ::open(path.c_str(), O_RDWR);
        ASSERT_GE(probe, 0);
        EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "held while the lock lives";
        ::close(probe);
        // The source optional still contains a moved-from lock. Both objects are destroyed at the
        // end of the block, and only the one with the descriptor may unlink.
        auto moved = std::move(lock);
        EXPECT_TRUE(fs::exists(path)) << "a move keeps it";
    }
    EXPECT_FALSE(fs::exists(path));
    // A FIFO or a link under the folder's name is never taken for a lock.
    const RecoveryMeta to_fifo{"k", "k.pdf", std::nullopt, 1, false, "instance-5-0.lock"};
    // Opening a FIFO can wait for the other end; here it must return, be recognised as no regular
    // file, and lead to an offer.
    ASSERT_EQ(::mkfifo((folder.path() / "instance-5-0.lock").c_str(), 0600), 0);
    EXPECT_TRUE(should_offer_snapshot(RecoveryStore{folder.path()}, to_fifo)) << "no hang";
}

TEST(RecoveryFiles, WriteReadRemoveAndRefuseForeignNames) {
    TestFolder folder;
    const RecoveryStore store{folder.path() / "Recovery"};
    const std::vector<std::uint8_t> bytes = {'%', 'P', 'D', 'F', '-', '1'};
    const RecoveryMeta meta{"9-8-7", "A.pdf", std::nullopt, 3, true, std::nullopt};
    // The folder doesn't exist yet, so this also shows that writing makes it.
    ASSERT_TRUE(write_recovery_snapshot(store, meta, bytes));
    EXPECT_EQ(read_recovery_snapshot(store, "9-8-7"), bytes);
    const auto scanned = scan_recovery_folder(store);
    ASSERT_EQ(scanned.size(), 1u);
    EXPECT_EQ(scanned[0], meta);

    // Metadata already readable for the key is left as it is.
    RecoveryMeta renamed = meta;
    renamed.name = "B.pdf";
    write_recovery_metadata(store, renamed);
    EXPECT_EQ(scan_recovery_folder(store)[0].name, "A.pdf");
    // Unreadable metadata no longer protects the file, so the same call that was ignored above now
    // writes "B.pdf".
    write_text(store.folder / "9-8-7.json", "{broken");
    write_recovery_metadata(store, renamed);
    EXPECT_EQ(scan_recovery_folder(store)[0].name, "B.pdf") << "a broken one is replaced";

    // An empty key, a parent folder and two keys with a slash: each is refused before a path is
    // built from it.
    for (const char* key : {"", "..", "../9-8-7", "a/b"}) {
        EXPECT_FALSE(read_recovery_snapshot(store, key)) << key;
        EXPECT_FALSE(write_recovery_snapshot(store, {key, "x", std::nullopt, 1, false, {}}, bytes));
    }
    remove_recovery_files(store, "9-8-7");
    EXPECT_FALSE(fs::exists(store.folder / "9-8-7.pdf"));
    EXPECT_FALSE(fs::exists(store.folder / "9-8-7.json"));

    // A profile whose folder is a file: no lock, no snapshot.
    write_text(folder.path() / "blocked", "");
    // mkdir reports that the name exists, which alone would pass; the check for a folder is what
    // makes this fail.
    EXPECT_FALSE(claim_recovery_instance_lock(folder.path() / "blocked"));
    // Fails while making the folder, before either file is written.
    EXPECT_FALSE(write_recovery_snapshot(RecoveryStore{folder.path() / "blocked"}, meta, bytes));
}

}  // namespace
}  // namespace ts::ui
