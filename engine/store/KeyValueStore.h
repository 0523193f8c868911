#pragma once
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The player's key-value store: integers, floats and texts by key. Reads and writes go to
/// memory; Save() writes every change to SQLite in one transaction, so a crash never leaves a
/// half-written save. Without a usable file it keeps working in memory.
class KeyValueStore {
public:
    /// How long the store waits for another program to let go of its file before giving up.
    struct LockWait {
        int timeoutMs = 250;
        std::function<void(int ms)> sleep;  ///< sleeps that long; empty: the thread sleeps
    };

    using Value = std::variant<int, float, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    /// Why the last Open failed.
    enum class OpenFailure {
        None,         ///< it opened
        Damaged,      ///< not a database, pages that do not read back whole, empty, or no table of entries
        Busy,         ///< another program holds the file
        Unavailable,  ///< it cannot be opened, created or written (rights, a folder in its place, a full disk)
    };

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The process-wide store the game uses (in memory until Open is called).
    static KeyValueStore& Default();
    /// "$XDG_DATA_HOME/siegeworks" (or "~/.local/share/siegeworks"), or `dataDir` when given.
    static std::filesystem::path DataFolder(const std::string& dataDir = "");

    /// Opens (creating on first use) the database file, loads it and proves that a change can be
    /// written to it. A file that is not a database of entries, is locked or cannot be written is
    /// left untouched: one log line (unless `logFailure` is false, for a caller that deals with
    /// the failure itself), and the store stays in memory.
    bool Open(const std::filesystem::path& file, bool logFailure = true);
    OpenFailure LastOpenFailure() const { return _openFailure; }
    /// The line that the last failed Open logged, or would have logged.
    const std::string& LastOpenError() const { return _openError; }
    /// Why the last Open failed, in a few words for the player ("the disk is full").
    const std::string& LastOpenCause() const { return _openCause; }
    /// Why the last Save failed, in the same words; empty after a Save that landed.
    const std::string& LastSaveCause() const { return _saveCause; }
    /// Drops the file (saving nothing) and empties the store.
    void Close();
    /// True while backed by a file.
    bool IsPersistent() const { return _db != nullptr; }
    const std::filesystem::path& GetFile() const { return _file; }
    /// Replaces the lock wait of Open and Save.
    void SetLockWait(LockWait wait) { _lockWait = std::move(wait); }

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    /// The stored value, or `fallback` when the key is absent or holds another kind.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes the changes since the last save in one transaction; false (logged) on failure,
    /// in which case the changes are kept for the next try. A write handed to the writer thread
    /// (SaveBeside) is waited for first.
    bool Save();
    /// Hands the changes since the last save to a thread of the store's own, which writes them in
    /// one transaction while the caller goes on, and returns at once: the frame never waits for
    /// the disk. The result is that of the write handed over before this one (true when none
    /// failed): a failed write is logged then and its changes go with the next. While a write is
    /// still under way the changes wait for the next call. Where there are no threads it is Save.
    bool SaveBeside();
    /// Waits for the write handed to the thread, if one is under way, and takes its outcome (a
    /// failure is logged and its changes kept). True unless it failed.
    bool WaitForWrite();
    /// True while a write handed to the thread has not had its outcome taken (WaitForWrite).
    bool WriteHandedOver() const { return _writeHandedOver; }
    /// How long the writes handed to the thread took there, in seconds: one per taken outcome,
    /// `count` of them so far, the latest `seconds` long.
    struct WriteTimes {
        std::size_t count = 0;
        double seconds = 0;
    };
    const WriteTimes& LastWrite() const { return _lastWrite; }
    size_t Count() const { return _values.size(); }
    /// Every entry as it stands in memory.
    const Entries& GetEntries() const { return _values; }
    /// Keeps nodes for `keys` new keys (of up to keyLength characters, holding texts of up to
    /// textLength) and for as many keys waiting for the save, so writing them later does not reach the heap.
    void KeepRoom(std::size_t keys, std::size_t keyLength, std::size_t textLength);
    /// Sets an entry of any kind (written by the next Save).
    void Set(std::string_view key, Value value);

    /// Copies the saved database (not the unsaved changes) to `file` with SQLite's online backup,
    /// through a temporary file beside it, so that `file` is either the whole copy or absent. The
    /// copy keeps its journal inside, so it is read later without any file beside it. False
    /// (logged) without a database or on failure.
    bool BackupTo(const std::filesystem::path& file) const;
    /// The entries of the database `file`, read without changing it or leaving a file beside it
    /// (a read-only folder does); nothing when it cannot be opened, fails SQLite's check of its
    /// pages, or has no readable table of entries.
    static std::optional<Entries> ReadFile(const std::filesystem::path& file);
    /// Renames a database file together with its write-ahead log and shared-memory files.
    static bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to);

    /// Pages the write-ahead log held after the last save; the file takes them in a checkpoint
    /// outside the save (on a thread of its own on the desktop) once there are a few saves' worth.
    int LogPages() const { return _logPages.load(); }
    /// Waits until no checkpoint is under way (tests, a copy of the file taken by hand).
    void WaitForCheckpoint();

private:
    class Worker;
    class Checkpointer;
    struct Changes;
    /// Copies the keys waiting for the save, their values and the keys deleted into _changes,
    /// and empties the waiting keys.
    void TakeChanges();
    /// Writes _changes in one transaction on the calling thread (the writer, or the game's in
    /// Save) and notes in it whether that landed.
    void WriteChanges();
    /// The outcome of the write of _changes: on failure its cause kept, logged, and its changes
    /// marked to be written again where nothing newer stands in their place.
    bool TakeOutcome();
    static int OnCommit(void* self, sqlite3* db, const char* name, int pages);
    void CheckpointIfDue();
    bool Load();
    /// The key is written by the next save.
    void MarkDirty(std::string_view key);
    /// The value under `key`, made (in a kept node when there is one) when absent; a made one
    /// holds whatever its node held: the caller assigns it.
    Value& Entry(std::string_view key);
    /// Empties the keys to write, keeping their nodes for the next MarkDirty.
    void ForgetDirty();
    /// SQLite's busy handler: true (1) to try again after a wait, 0 to give up.
    static int OnBusy(void* self, int attempt);

    std::map<std::string, Value, std::less<>> _values;
    std::set<std::string, std::less<>> _dirty;
    std::vector<std::set<std::string, std::less<>>::node_type> _spareDirty;  ///< nodes of saved keys, reused
    /// Bytes of key every dirty-key node is made with: at least a record's or a fragment's key,
    /// and the longest KeepRoom asked for, so that a spare node takes any key without growing.
    std::size_t _keyRoom = 32;
    std::vector<std::map<std::string, Value, std::less<>>::node_type> _spareValues;  ///< nodes of emptied entries, reused
    std::set<std::string, std::less<>> _deleted;
    bool _clearAll = false;
    sqlite3* _db = nullptr;
    /// The save's statements, prepared at its first use on this file and kept until Close.
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _put = nullptr;
    sqlite3_stmt* _del = nullptr;
    /// `slot`'s statement, prepared from `sql` when it is not yet; nullptr when it cannot be.
    sqlite3_stmt* Prepared(sqlite3_stmt*& slot, const char* sql);
    void FinalizeStatements();
    std::filesystem::path _file;
    LockWait _lockWait;
    OpenFailure _openFailure = OpenFailure::None;
    std::string _openError;
    std::string _openCause;
    std::string _saveCause;
    int _lockWaited = 0;  // milliseconds, for the lock being waited for now
    std::atomic<int> _logPages{0};  // set by the commit hook on whichever thread writes
    std::unique_ptr<Checkpointer> _checkpointer;
    std::unique_ptr<Changes> _changes;  // the write under way or the latest one; kept for its memory
#ifndef __EMSCRIPTEN__
    std::unique_ptr<Worker> _writer;   // made by Open, gone with Close (a page has no threads)
#endif
    bool _writeHandedOver = false;     // a write went to the writer and its outcome is not taken yet
    bool _lastWriteLanded = true;
    WriteTimes _lastWrite;
};

}  // namespace engine
