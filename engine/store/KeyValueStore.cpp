#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int KIND_INT = 0;
constexpr int KIND_FLOAT = 1;
constexpr int KIND_TEXT = 2;
// A locked file is looked at again this often while the store waits for it.
constexpr int LOCK_POLL_MS = 10;
// The pages the write-ahead log may hold before they are copied into the file: a few saves.
constexpr int WAL_PAGES = 16;
// The pages from which a checkpoint is started beside the game: halfway, so that the thread is
// done long before the log reaches WAL_PAGES.
constexpr int CHECKPOINT_PAGES = WAL_PAGES / 2;
// The records a save writes beside a building's keys (the player's own, a few dozen).
constexpr std::size_t RECORDS_BESIDE_KEPT_KEYS = 64;

// Ties a prepared statement to a scope, because sqlite3_close refuses to close a connection that
// still has unfinalized statements. SQL that fails to compile leaves stmt null, which the bool
// test reports and sqlite3_finalize accepts.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};

// The entry that the opening writes and takes back again (no record uses its key or kind).
constexpr const char* PROBE_WRITE =
    "INSERT INTO prefs (key, kind, value) VALUES ('.write-probe', -1, 0) ON CONFLICT(key) DO NOTHING";
constexpr const char* PROBE_TAKE_BACK = "DELETE FROM prefs WHERE key = '.write-probe' AND kind = -1";

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Why the last call on db failed, in words a player can act on. A full or read-only disk shows as
// an input-output error of the system's own cause.
std::string CauseOf(sqlite3* db) {
    if ((sqlite3_errcode(db) & 0xff) == SQLITE_IOERR) {
        switch (sqlite3_system_errno(db)) {
            case ENOSPC:
            case EDQUOT: return "the disk is full";
            case EROFS: return "the disk is read-only";
            case EACCES:
            case EPERM: return "the save file may not be written";
        }
    }
    switch (sqlite3_errcode(db) & 0xff) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY: return "the save file is read-only";
        case SQLITE_PERM:
        case SQLITE_AUTH: return "the save file may not be written";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program holds the save file";
        case SQLITE_IOERR: return "the disk could not be read or written";
        case SQLITE_CANTOPEN: return "the save file cannot be opened";
        default: return sqlite3_errmsg(db);
    }
}

// Whether a write-ahead log with content lies beside file: commits that are not in the file yet.
bool HasLog(const std::filesystem::path& file) {
    std::filesystem::path wal = file;
    wal += "-wal";
    std::error_code ec;
    const auto size = std::filesystem::file_size(wal, ec);
    return !ec && size > 0;
}

// "table", "view", … for what is named prefs in db's schema; empty when nothing is.
std::string KindOfEntries(sqlite3* db) {
    Statement q(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
    if (!q || sqlite3_step(q.stmt) != SQLITE_ROW) return "";
    const unsigned char* type = sqlite3_column_text(q.stmt, 0);
    return type ? reinterpret_cast<const char*>(type) : "";
}

// A URI that opens file for reading as a file nobody changes: nothing is made beside it (no
// shared-memory index), so a read-only folder reads like any other.
std::string ImmutableUri(const std::filesystem::path& file) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '?' || c == '#' || c == '%') {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

// SQLite's quick check of every page and index: one row "ok" when the file is whole.
bool PagesReadWhole(sqlite3* db) {
    Statement q(db, "PRAGMA quick_check(1)");
    if (!q || sqlite3_step(q.stmt) != SQLITE_ROW) return false;
    const unsigned char* verdict = sqlite3_column_text(q.stmt, 0);
    return verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
}

// The entries of the prefs table of db into out; false when the table cannot be read to its end.
bool ReadEntries(sqlite3* db, KeyValueStore::Entries& out) {
    Statement q(db, "SELECT key, kind, value FROM prefs");
    // Preparing fails when the table or one of its columns is missing, so a database with another
    // layout is refused here.
    if (!q) return false;
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(q.stmt, 0)));
        switch (sqlite3_column_int(q.stmt, 1)) {
            case KIND_INT: out[key] = sqlite3_column_int(q.stmt, 2); break;
            case KIND_FLOAT: out[key] = static_cast<float>(sqlite3_column_double(q.stmt, 2)); break;
            // Text and any unknown kind number both end up here. The text is fetched before its
            // byte count, since fetching may convert the value and change its length; a NULL value
            // becomes an empty string.
            default: {
                const unsigned char* text = sqlite3_column_text(q.stmt, 2);
                out[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                       static_cast<size_t>(sqlite3_column_bytes(q.stmt, 2)));
            }
        }
    }
    // Anything but SQLITE_DONE means the rows stopped early. The entries read so far stay in out,
    // so callers must discard them on false.
    return rc == SQLITE_DONE;
}

}  // namespace

#ifndef __EMSCRIPTEN__
// A thread of the store's own that runs its job whenever asked, one run at a time; asked while
// it runs, it runs once more afterwards.
class KeyValueStore::Worker {
public:
    explicit Worker(std::function<void()> job) : _job(std::move(job)), _thread([this] { Run(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
        }
        _wake.notify_one();
        _thread.join();
    }
    /// Starts a run of the job on the thread and returns.
    void Request() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _due = true;
        }
        _wake.notify_one();
    }
    /// Returns once no run is asked for or under way.
    void Wait() {
        std::unique_lock<std::mutex> lock(_mutex);
        _idle.wait(lock, [this] { return !_due && !_running; });
    }
    /// True when no run is asked for or under way.
    bool Idle() {
        std::lock_guard<std::mutex> lock(_mutex);
        return !_due && !_running;
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(_mutex);
        while (true) {
            _wake.wait(lock, [this] { return _due || _stop; });
            if (_stop) break;
            _due = false;
            _running = true;
            lock.unlock();
            _job();
            lock.lock();
            _running = false;
            _idle.notify_all();
        }
    }

    std::function<void()> _job;
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    bool _due = false, _running = false, _stop = false;
    std::thread _thread;  // last: it starts once everything above is made
};
#endif

// A checkpoint copies the log's pages into the file and waits for the disk twice: tens of
// milliseconds on a slow disk, where a save without it takes a twentieth of one. On the desktop
// a thread with a connection of its own does it while the game goes on; a passive checkpoint
// takes no lock that a save waits for, and one cut short by a save is simply done again at the
// next request. A page has no threads: there the save does it at once (CheckpointIfDue).
#ifdef __EMSCRIPTEN__
class KeyValueStore::Checkpointer {
public:
    void Wait() {}
};
#else
class KeyValueStore::Checkpointer {
public:
    explicit Checkpointer(std::filesystem::path file)
        : _file(std::move(file)), _worker(std::make_unique<Worker>([this] { Checkpoint(); })) {}
    ~Checkpointer() {
        _worker.reset();
        sqlite3_close(_db);
    }
    /// Starts a checkpoint on the thread and returns.
    void Request() { _worker->Request(); }
    /// Returns once no checkpoint is asked for or under way.
    void Wait() { _worker->Wait(); }

private:
    void Checkpoint() {
        // A connection checkpoints only once it has read the file and found it in write-ahead
        // mode: the schema is read at once.
        if (!_db && (sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
                     !Exec(_db, "SELECT count(*) FROM sqlite_master"))) {
            sqlite3_close(_db);
            _db = nullptr;
        }
        if (_db) sqlite3_wal_checkpoint_v2(_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    std::filesystem::path _file;
    sqlite3* _db = nullptr;  // the checkpoint's own connection, used on its thread only
    std::unique_ptr<Worker> _worker;
};
#endif

// What one save writes, copied out of the store so that the writer thread works on its own copy
// while the game changes the store. The records keep their memory from save to save: a spare one
// is picked by the room its text has, so that a long record's text goes where a long text was
// (one save's record i is another save's record j of any kind).
struct KeyValueStore::Changes {
    struct Put {
        std::string key;
        int kind = KIND_INT;
        int number = 0;
        double real = 0;
        std::string text;
    };
    using Spares = std::multimap<std::size_t, Put>;  // by the room of their text
    Spares spare;
    std::vector<Spares::node_type> puts;  // this write's records, in key order
    std::vector<std::string> deletes;
    std::size_t deleteCount = 0;
    bool clearAll = false;
    // The outcome, written by whoever wrote them.
    bool landed = true;
    std::string cause;
    std::string error;
    double seconds = 0;

    const Put& Record(std::size_t i) const { return puts[i].mapped(); }
    /// Puts this write's records back among the spares.
    void Recycle() {
        for (Spares::node_type& node : puts) {
            node.key() = node.mapped().text.capacity();
            spare.insert(std::move(node));
        }
        puts.clear();
    }
    /// A record with room for a text of `length`, where a spare has it; appended to this write.
    Put& Take(std::size_t length) {
        auto it = spare.lower_bound(length);
        if (it == spare.end() && !spare.empty()) it = std::prev(it);  // the roomiest grows
        if (it == spare.end()) it = spare.emplace(0, Put{});
        puts.push_back(spare.extract(it));
        return puts.back().mapped();
    }
};

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() {
    WaitForWrite();
#ifndef __EMSCRIPTEN__
    _writer.reset();
#endif
    _checkpointer.reset();
    FinalizeStatements();
    if (_db) sqlite3_close(_db);
}

int KeyValueStore::OnCommit(void* self, sqlite3*, const char*, int pages) {
    static_cast<KeyValueStore*>(self)->_logPages = pages;
    return SQLITE_OK;
}

void KeyValueStore::CheckpointIfDue() {
#ifdef __EMSCRIPTEN__
    if (_logPages < WAL_PAGES) return;
#else
    if (_logPages < CHECKPOINT_PAGES) return;
    // Saves faster than the thread's checkpoints (a headless run) would let the log grow past
    // what it takes on a disk that may be nearly full: at WAL_PAGES the save waits for the
    // thread and folds the log in itself, as SQLite would.
    if (_logPages < WAL_PAGES) {
        if (!_checkpointer) _checkpointer = std::make_unique<Checkpointer>(_file);
        _checkpointer->Request();
        return;
    }
    if (_checkpointer) _checkpointer->Wait();
#endif
    sqlite3_wal_checkpoint_v2(_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void KeyValueStore::WaitForCheckpoint() {
    WaitForWrite();  // a write may ask for one
    if (_checkpointer) _checkpointer->Wait();
}

sqlite3_stmt* KeyValueStore::Prepared(sqlite3_stmt*& slot, const char* sql) {
    if (!slot) sqlite3_prepare_v2(_db, sql, -1, &slot, nullptr);
    return slot;
}

// A database with statements left open does not close.
void KeyValueStore::FinalizeStatements() {
    for (sqlite3_stmt** slot : {&_begin, &_commit, &_put, &_del}) {
        sqlite3_finalize(*slot);
        *slot = nullptr;
    }
}

KeyValueStore& KeyValueStore::Default() {
    static KeyValueStore store;
    return store;
}

std::filesystem::path KeyValueStore::DataFolder(const std::string& dataDir) {
    if (!dataDir.empty()) return dataDir;
    // An environment variable that is set but empty counts as unset. With neither variable usable,
    // the folder is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "siegeworks";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "siegeworks";
    return std::filesystem::path(".siegeworks");
}

bool KeyValueStore::Open(const std::filesystem::path& file, bool logFailure) {
    Close();
    _openError.clear();
    _openCause.clear();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    sqlite3* db = nullptr;
    auto fail = [&](OpenFailure kind, const std::string& why) {
        _openCause = why;
        _openError = "[KeyValueStore] cannot use the save file " + file.string() + " (" + why +
                     "); progress is kept in memory only for this run and the file is left as it was";
        if (logFailure) EngineLog::Error(_openError);
        if (db) sqlite3_close(db);  // rolls back a write left open
        _openFailure = kind;
        return false;
    };
    // What went wrong with the last call on db, told apart by its primary code.
    auto failed = [&] {
        const int code = sqlite3_errcode(db) & 0xff;
        const OpenFailure kind = code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenFailure::Damaged
                                 : code == SQLITE_BUSY || code == SQLITE_LOCKED  ? OpenFailure::Busy
                                                                                 : OpenFailure::Unavailable;
        return fail(kind, CauseOf(db));
    };
    // A folder, a device or a link to one in the file's place would take every save and keep none.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    const bool existed = std::filesystem::exists(status);
    if (existed && std::filesystem::is_directory(status)) return fail(OpenFailure::Unavailable, "a folder is in its place");
    if (existed && !std::filesystem::is_regular_file(status)) return fail(OpenFailure::Unavailable, "it is not a regular file");
    // A file of no bytes holds no save (a fresh start is written whole at once): nothing to build
    // on, and taking it as new would hide what happened to the save that was there.
    if (existed && std::filesystem::file_size(file, ec) == 0 && !ec && !HasLog(file))
        return fail(OpenFailure::Damaged, "it is empty");
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (!existed && std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec)))
            return fail(OpenFailure::Unavailable, "it links to " + std::filesystem::read_symlink(file, ec).string() + ", which cannot be made");
        return fail(OpenFailure::Unavailable, db ? CauseOf(db) : "it cannot be opened");
    }
    // Before anything is read: a read-only file in write-ahead mode would get a log made beside it.
    if (sqlite3_db_readonly(db, "main") == 1) return fail(OpenFailure::Unavailable, "the save file is read-only");
    sqlite3_busy_handler(db, &KeyValueStore::OnBusy, this);
    // Reading the schema first tells a foreign file apart before anything is written to it.
    if (!Exec(db, "SELECT count(*) FROM sqlite_master")) return failed();
    if (!Exec(db, "BEGIN IMMEDIATE")) return failed();
    Exec(db, "COMMIT");
    if (!PagesReadWhole(db)) return fail(OpenFailure::Damaged, "its pages do not read back whole");
    const std::string entriesKind = KindOfEntries(db);
    if (existed && entriesKind.empty()) return fail(OpenFailure::Damaged, "it holds no table of saved entries");
    if (!entriesKind.empty() && entriesKind != "table")
        return fail(OpenFailure::Unavailable, "its entries are a " + entriesKind + ", not a table");
    // The table (on a first start), the read and a change written and taken back, in one
    // transaction: the change proves that saves can land (rights, space, the table's columns)
    // before any play depends on them, and before the switch to write-ahead mode touches the
    // file; one commit rather than two waits for the disk once less at start.
    if (!Exec(db, "BEGIN IMMEDIATE") ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"))
        return failed();
    Entries loaded;
    if (!ReadEntries(db, loaded)) return failed();
    if (!Exec(db, PROBE_WRITE) || !Exec(db, PROBE_TAKE_BACK) || !Exec(db, "COMMIT")) return failed();
    // The log is folded into the file every WAL_PAGES pages rather than SQLite's 1000, so that it
    // never claims megabytes of a disk that is nearly full, and outside the save (the commit hook
    // replaces SQLite's own checkpoint at commit; see Checkpointer).
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=NORMAL")) return failed();
    sqlite3_wal_hook(db, &KeyValueStore::OnCommit, this);
#ifndef __EMSCRIPTEN__
    // The writer's thread is made with the file, not at the first save in play.
    if (!_writer) _writer = std::make_unique<Worker>([this] { WriteChanges(); });
#endif
    if (!_changes) _changes = std::make_unique<Changes>();
    _logPages = 0;
    _db = db;
    _file = file;
    _values = std::move(loaded);
    _openFailure = OpenFailure::None;
    return true;
}

int KeyValueStore::OnBusy(void* self, int attempt) {
    // Our own wait rather than SQLite's timeout, so that what passes during it can be chosen
    // (a test waits without sleeping).
    auto* store = static_cast<KeyValueStore*>(self);
    // SQLite counts attempts from 0 for each lock it waits on, so 0 starts a new time budget.
    if (attempt == 0) store->_lockWaited = 0;
    // The last wait is cut to what remains: a timeout of 25 ms gives waits of 10, 10 and 5, then
    // 0, which gives up.
    int ms = std::min(LOCK_POLL_MS, store->_lockWait.timeoutMs - store->_lockWaited);
    if (ms <= 0) return 0;
    if (store->_lockWait.sleep) {
        store->_lockWait.sleep(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    store->_lockWaited += ms;
    return 1;
}

void KeyValueStore::Close() {
    WaitForWrite();
#ifndef __EMSCRIPTEN__
    _writer.reset();
#endif
    _checkpointer.reset();
    FinalizeStatements();
    if (_db) sqlite3_close(_db);
    _db = nullptr;
    _file.clear();
    _values.clear();
    _dirty.clear();
    _spareDirty.clear();
    _spareValues.clear();
    _deleted.clear();
    _clearAll = false;
}

std::optional<KeyValueStore::Entries> KeyValueStore::ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    sqlite3* db = nullptr;
    // With commits in a log beside it the file must be read through that log; without one it is
    // read as it lies.
    const bool logged = HasLog(file);
    const int rc = logged ? sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
                          : sqlite3_open_v2(ImmutableUri(file).c_str(), &db,
                                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Entries entries;
    const bool ok = rc == SQLITE_OK && PagesReadWhole(db) && ReadEntries(db, entries);
    sqlite3_close(db);
    if (!ok) return std::nullopt;
    return entries;
}

bool KeyValueStore::BackupTo(const std::filesystem::path& file) const {
    if (!_db) return false;
#ifndef __EMSCRIPTEN__
    // The connection is the writer's while a write is under way; its outcome is taken later.
    if (_writer) _writer->Wait();
#endif
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path part = file;
    part += ".part";
    std::filesystem::remove(part, ec);
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(part.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // All pages in one step: the store is small, and a copy taken in steps would start over
        // whenever the game saves in between.
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", _db, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(dest);
        if (backup && sqlite3_backup_finish(backup) != SQLITE_OK && rc == SQLITE_DONE) rc = sqlite3_errcode(dest);
        // The copy carries the store's write-ahead mode, which a later read-only open could only
        // honour with files made beside it: the copy keeps its journal inside instead.
        if (rc == SQLITE_DONE && !Exec(dest, "PRAGMA journal_mode=DELETE")) rc = sqlite3_errcode(dest);
    }
    const std::string why = dest ? sqlite3_errmsg(dest) : "cannot open";
    sqlite3_close(dest);
    if (rc == SQLITE_DONE) std::filesystem::rename(part, file, ec);
    if (rc != SQLITE_DONE || ec) {
        std::filesystem::remove(part, ec);
        EngineLog::Error("[KeyValueStore] cannot copy the save to " + file.string() + " (" +
                         (rc != SQLITE_DONE ? why : ec.message()) + ")");
        return false;
    }
    return true;
}

bool KeyValueStore::MoveFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) {
        EngineLog::Error("[KeyValueStore] cannot move " + from.string() + " to " + to.string() + " (" + ec.message() + ")");
        return false;
    }
    // The write-ahead log can hold commits not yet copied into the main file, so it has to follow
    // under the matching name: "a.db-wal" goes with "a.db".
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::path a = from, b = to;
        a += side;
        b += side;
        std::error_code ignored;
        if (std::filesystem::exists(a, ignored)) std::filesystem::rename(a, b, ignored);
    }
    return true;
}

// The settlement empties the store and the next building's hits write the same kind of keys
// again: a new key comes in the node (and the text memory) of an entry emptied before.
KeyValueStore::Value& KeyValueStore::Entry(std::string_view key) {
    if (auto it = _values.find(key); it != _values.end()) return it->second;
    if (_spareValues.empty()) return _values.emplace(std::string(key), Value{}).first->second;
    auto node = std::move(_spareValues.back());
    _spareValues.pop_back();
    node.key().assign(key);
    return _values.insert(std::move(node)).position->second;
}

// A building writes one key per fragment as it is hit: their nodes are made with the building,
// not in the frames of the battle. The nodes are made in a scratch container and taken out of it.
void KeyValueStore::KeepRoom(std::size_t keys, std::size_t keyLength, std::size_t textLength) {
    _keyRoom = std::max(_keyRoom, keyLength);
    Entries scratchValues;
    while (_spareValues.size() < keys) {
        auto node = scratchValues.extract(scratchValues.emplace(std::string(), Value{std::string()}).first);
        node.key().reserve(keyLength);
        std::get<std::string>(node.mapped()).reserve(textLength);
        _spareValues.push_back(std::move(node));
    }
    std::set<std::string, std::less<>> scratchKeys;
    while (_spareDirty.size() < keys) {
        auto node = scratchKeys.extract(scratchKeys.emplace().first);
        node.value().reserve(_keyRoom);
        _spareDirty.push_back(std::move(node));
    }
    // And the save's copy of them: a record for each of these keys and the player's records
    // beside them, with room for a key and a text of these lengths, and room for as many deleted
    // keys. A save of more grows the copy once; its records stay for later saves.
    if (!_changes) _changes = std::make_unique<Changes>();
    Changes& c = *_changes;
    const std::size_t records = keys + RECORDS_BESIDE_KEPT_KEYS;
    c.puts.reserve(records);
    while (c.spare.size() + c.puts.size() < records) {
        Changes::Put put;
        put.key.reserve(_keyRoom);
        put.text.reserve(textLength);
        const std::size_t room = put.text.capacity();
        c.spare.emplace(room, std::move(put));
    }
    while (c.deletes.size() < keys) {
        c.deletes.emplace_back();
        c.deletes.back().reserve(_keyRoom);
    }
}

void KeyValueStore::Set(std::string_view key, Value value) {
    Entry(key) = std::move(value);
    MarkDirty(key);
}

// A key already waiting for the save costs nothing more: emplace would make its node first. The
// same keys (a fragment's hit points, the records) come back after every save, so a new one
// takes the node and the text memory of one already saved.
void KeyValueStore::MarkDirty(std::string_view key) {
    if (auto d = _deleted.find(key); d != _deleted.end()) _deleted.erase(d);
    if (_dirty.find(key) != _dirty.end()) return;
    if (_spareDirty.empty()) {
        // Made with the room of the longest key asked for, so that the node, once spare, takes
        // any such key without growing: a short key's node would otherwise grow for a long one.
        std::set<std::string, std::less<>> scratch;
        auto node = scratch.extract(scratch.emplace().first);
        node.value().reserve(std::max(_keyRoom, key.size()));
        node.value().assign(key);
        _dirty.insert(std::move(node));
        return;
    }
    auto node = std::move(_spareDirty.back());
    _spareDirty.pop_back();
    node.value().assign(key);
    _dirty.insert(std::move(node));
}

void KeyValueStore::ForgetDirty() {
    while (!_dirty.empty()) _spareDirty.push_back(_dirty.extract(_dirty.begin()));
}

void KeyValueStore::SetInt(std::string_view key, int value) { Set(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, value); }

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    // A text written over a text reuses its memory: a fragment's hit points change at every hit.
    Value& entry = Entry(key);
    if (auto* text = std::get_if<std::string>(&entry))
        text->assign(value);
    else
        entry = std::string(value);
    MarkDirty(key);
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    // Kinds are not converted: a key stored as a float yields the fallback here, even if its value
    // is whole.
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

bool KeyValueStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    if (auto d = _dirty.find(key); d != _dirty.end()) _dirty.erase(d);
    // Recorded even if the key was never saved; the DELETE then matches no row.
    _deleted.emplace(key);
}

void KeyValueStore::DeleteAll() {
    while (!_values.empty()) _spareValues.push_back(_values.extract(_values.begin()));
    _dirty.clear();
    _deleted.clear();
    _clearAll = true;
}

bool KeyValueStore::Save() {
    WaitForWrite();
    if (!_db) {
        ForgetDirty();
        _deleted.clear();
        _clearAll = false;
        return true;
    }
    if (_dirty.empty() && _deleted.empty() && !_clearAll) return true;
    TakeChanges();
    WriteChanges();
    if (!TakeOutcome()) return false;
#ifdef __EMSCRIPTEN__
    // A page's files live in memory; the page copies them to the browser's own storage.
    EM_ASM(if (Module.onSaved) Module.onSaved(););
#endif
    return true;
}

bool KeyValueStore::SaveBeside() {
#ifdef __EMSCRIPTEN__
    return Save();
#else
    if (!_db) return Save();
    // The changes made meanwhile wait for the next call: a write is only ever under way alone.
    if (_writer && !_writer->Idle()) return _lastWriteLanded;
    const bool landed = WaitForWrite();
    if (_dirty.empty() && _deleted.empty() && !_clearAll) return landed;
    TakeChanges();
    _writeHandedOver = true;
    _writer->Request();
    return landed;
#endif
}

bool KeyValueStore::WaitForWrite() {
#ifndef __EMSCRIPTEN__
    if (!_writeHandedOver) return _lastWriteLanded;
    _writer->Wait();
    _writeHandedOver = false;
    _lastWriteLanded = TakeOutcome();
    _lastWrite.count++;
    _lastWrite.seconds = _changes->seconds;
#endif
    return _lastWriteLanded;
}

void KeyValueStore::TakeChanges() {
    Changes& c = *_changes;
    c.Recycle();
    for (const std::string& key : _dirty) {
        const Value& value = _values.at(key);
        const std::string* text = std::get_if<std::string>(&value);
        Changes::Put& put = c.Take(text ? text->size() : 0);
        put.key.assign(key);
        if (auto* n = std::get_if<int>(&value)) {
            put.kind = KIND_INT;
            put.number = *n;
        } else if (auto* f = std::get_if<float>(&value)) {
            put.kind = KIND_FLOAT;
            put.real = *f;
        } else {
            put.kind = KIND_TEXT;
            put.text.assign(*text);
        }
    }
    c.deleteCount = 0;
    for (const std::string& key : _deleted) {
        if (c.deleteCount == c.deletes.size()) c.deletes.emplace_back();
        c.deletes[c.deleteCount++].assign(key);
    }
    c.clearAll = _clearAll;
    ForgetDirty();
    _deleted.clear();
    _clearAll = false;
}

// The statements stay prepared between saves: an autosave a second spends its time writing
// rows, not compiling SQL.
void KeyValueStore::WriteChanges() {
    Changes& c = *_changes;
    const auto start = std::chrono::steady_clock::now();
    auto run = [](sqlite3_stmt* stmt) {
        const bool done = stmt && sqlite3_step(stmt) == SQLITE_DONE;
        if (stmt) sqlite3_reset(stmt);
        return done;
    };
    auto finish = [&](bool landed, const char* what) {
        c.landed = landed;
        c.cause = landed ? std::string() : CauseOf(_db);
        c.error = landed ? std::string() : std::string("[KeyValueStore] ") + what + sqlite3_errmsg(_db);
        c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    if (!run(Prepared(_begin, "BEGIN IMMEDIATE"))) return finish(false, "save postponed: ");
    bool ok = true;
    if (c.clearAll) ok = Exec(_db, "DELETE FROM prefs");
    sqlite3_stmt* del = Prepared(_del, "DELETE FROM prefs WHERE key = ?1");
    for (std::size_t i = 0; i < c.deleteCount && ok && del; ++i) {
        const std::string& key = c.deletes[i];
        sqlite3_bind_text(del, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        ok = run(del);
    }
    sqlite3_stmt* put = Prepared(_put, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    for (std::size_t i = 0; i < c.puts.size() && ok && put; ++i) {
        const Changes::Put& record = c.Record(i);
        sqlite3_bind_text(put, 1, record.key.data(), static_cast<int>(record.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(put, 2, record.kind);
        if (record.kind == KIND_INT)
            sqlite3_bind_int(put, 3, record.number);
        else if (record.kind == KIND_FLOAT)
            sqlite3_bind_double(put, 3, record.real);
        else
            sqlite3_bind_text(put, 3, record.text.data(), static_cast<int>(record.text.size()), SQLITE_STATIC);
        ok = run(put);
    }
    ok = ok && del && put;
    if (!ok || !run(Prepared(_commit, "COMMIT"))) {
        finish(false, "save failed and was rolled back: ");
        Exec(_db, "ROLLBACK");
        return;
    }
    CheckpointIfDue();
    finish(true, "");
}

// A key written since the failed write holds a newer value that the next save writes anyway; a
// key deleted since stays deleted; everything else goes again as it was.
bool KeyValueStore::TakeOutcome() {
    Changes& c = *_changes;
    if (c.landed) {
        _saveCause.clear();
        return true;
    }
    _saveCause = c.cause;
    EngineLog::Error(c.error);
    if (c.clearAll) _clearAll = true;
    for (std::size_t i = 0; i < c.deleteCount; ++i)
        if (_values.find(c.deletes[i]) == _values.end()) _deleted.insert(c.deletes[i]);
    for (std::size_t i = 0; i < c.puts.size(); ++i)
        if (_values.find(c.Record(i).key) != _values.end()) MarkDirty(c.Record(i).key);
    return false;
}

}  // namespace engine
