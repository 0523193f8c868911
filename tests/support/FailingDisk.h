// A disk for SQLite that fails on demand, for the save's fault cases on any machine: while one
// lives, every database this process opens goes through it. It writes as the system's disk does
// until Fill() (then every write fails as a full disk does, until Free()), and opens the files
// named by ReadOnly() for reading only, as the system does with a file its user may not write.
// A database still open when it goes keeps working as on the system's disk.
#pragma once
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

namespace test_support {

class FailingDisk {
public:
    FailingDisk() {
        sqlite3_initialize();
        sqlite3_vfs& vfs = Vfs();
        if (!Real()) {
            Real() = sqlite3_vfs_find(nullptr);
            vfs = *Real();
            vfs.zName = "failing-disk";
            vfs.xOpen = &FailingDisk::Open;
        }
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FailingDisk() {
        sqlite3_vfs_register(Real(), 1);
        sqlite3_vfs_unregister(&Vfs());
        Full() = false;
        ReadOnlyName().clear();
    }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    /// From now on every write fails with SQLITE_FULL.
    void Fill() { Full() = true; }
    /// Writes land again.
    void Free() { Full() = false; }
    /// Database files whose path ends with `name` open for reading only.
    void ReadOnly(const std::string& name) { ReadOnlyName() = name; }

private:
    // The system's file methods, as each file is given them, with the write and truncation
    // taken over.
    struct Methods {
        sqlite3_io_methods ours;
        const sqlite3_io_methods* real;
    };

    // Kept for the whole run: a connection opened through it may outlive the object.
    static sqlite3_vfs& Vfs() {
        static sqlite3_vfs* vfs = new sqlite3_vfs{};
        return *vfs;
    }
    static sqlite3_vfs*& Real() {
        static sqlite3_vfs* real = nullptr;
        return real;
    }
    static bool& Full() {
        static bool full = false;
        return full;
    }
    static std::string& ReadOnlyName() {
        static std::string name;
        return name;
    }
    static std::map<const sqlite3_io_methods*, std::unique_ptr<Methods>>& Known() {
        static auto* known = new std::map<const sqlite3_io_methods*, std::unique_ptr<Methods>>;
        return *known;
    }
    static const sqlite3_io_methods* RealOf(sqlite3_file* file) {
        for (const auto& [real, methods] : Known())
            if (&methods->ours == file->pMethods) return real;
        return file->pMethods;
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        if (Full()) return SQLITE_FULL;
        return RealOf(file)->xWrite(file, data, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        if (Full()) return SQLITE_FULL;
        return RealOf(file)->xTruncate(file, size);
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        const std::string& readOnly = ReadOnlyName();
        if (name && !readOnly.empty() && (flags & SQLITE_OPEN_MAIN_DB)) {
            const std::string path = name;
            if (path.size() >= readOnly.size() && path.compare(path.size() - readOnly.size(), readOnly.size(), readOnly) == 0)
                flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = Real()->xOpen(Real(), name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        std::unique_ptr<Methods>& methods = Known()[file->pMethods];
        if (!methods) {
            methods = std::make_unique<Methods>(Methods{*file->pMethods, file->pMethods});
            methods->ours.xWrite = &FailingDisk::Write;
            methods->ours.xTruncate = &FailingDisk::Truncate;
        }
        file->pMethods = &methods->ours;
        return rc;
    }
};

}  // namespace test_support
