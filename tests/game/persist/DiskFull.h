/*
 * Puts a forwarding SQLite VFS over the default one and lets a single shared flag decide whether
 * writes succeed. Each open file is a File header followed directly by the real VFS's own file
 * object, and the forwarding functions reach the second through the pointer in the first. A
 * connection keeps the VFS it was opened with, so a Disk has to exist before the database is
 * opened and outlive the connection.
 */
#pragma once

// A disk that fills up on demand, for the tests of failed saves: while full, every file write
// of the game (through the files' write hook) and every database write (through a SQLite VFS
// that wraps the real one) fails with "no space".

#include <sqlite3.h>

#include <cerrno>
#include <string>

#include "engine/Files.h"

namespace disk_full {

inline bool gFull = false;

// base must stay the first member: SQLite hands out sqlite3_file pointers, which are cast back to
// File.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

inline int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
inline int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
// Refused before the real file is touched. Truncating, syncing and locking still go through while
// the disk is full.
inline int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return gFull ? SQLITE_FULL : real(f)->pMethods->xWrite(real(f), b, n, o);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
inline int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
inline int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); }
inline int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
inline int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
inline int xCheckReservedLock(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
inline int xFileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
inline int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
inline int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

inline const sqlite3_io_methods kMethods = {1,     xClose,    xRead,        xWrite,
                                             xTruncate, xSync, xFileSize, xLock,
                                             xUnlock,   xCheckReservedLock, xFileControl, xSectorSize,
                                             xDeviceCharacteristics};

inline sqlite3_vfs* gReal = nullptr;
inline sqlite3_vfs gVfs;

inline int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* p = reinterpret_cast<File*>(f);
    p->real = reinterpret_cast<sqlite3_file*>(p + 1);
    int rc = gReal->xOpen(gReal, name, p->real, flags, outFlags);
    // Null methods tell SQLite that there is no open file to close.
    p->base.pMethods = rc == SQLITE_OK && p->real->pMethods ? &kMethods : nullptr;
    return rc;
}

// While it lives, the disk is full whenever gFull is set.
struct Disk {
    Disk() {
        gReal = sqlite3_vfs_find(nullptr);
        gVfs = *gReal;
        gVfs.zName = "umbrawood-disk-full";
        // SQLite allocates this many bytes per file, so it must cover the header and the real
        // object behind it; with less, the real open would write past the end.
        gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
        gVfs.xOpen = xOpen;
        // The 1 makes it the default, so databases opened without naming a VFS use it.
        sqlite3_vfs_register(&gVfs, 1);
        engine::Files::setWriteHook([](const std::string&) { return gFull ? ENOSPC : 0; });
    }
    ~Disk() {
        gFull = false;
        engine::Files::setWriteHook({});
        sqlite3_vfs_unregister(&gVfs);
        sqlite3_vfs_register(gReal, 1);
    }
    void fill() { gFull = true; }
    void free() { gFull = false; }
};

}  // namespace disk_full
