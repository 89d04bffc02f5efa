/*
 * Runs the game's SQL on a working copy of a shipped SQLite database. open makes the copy when
 * there is none, checks it and replaces one that cannot be used. After that, queries, saves and
 * transaction commands all pass through run, which prepares, binds, steps, finalizes and emits a
 * trace event. Failures are answered as false or none, with the reason kept in lastError_, so the
 * game can play on without a database.
 */
#include "game/persist/SQLiteManager.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/Utf8.h"
#include "game/persist/FileUtils.h"

namespace game {

namespace {
// Files SQLite keeps beside a database. A journal left by a crash belongs to its own database
// only: played back into another, it writes that one's pages into it.
const char* const kCompanions[] = {"-journal", "-wal", "-shm"};

// Answers 2 when both tables are there; openChecked accepts no other count.
const char* const kTableCheck =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('user', 'score')";

// Maps a JSON value to the nearest SQLite type; i counts from 1, as SQLite numbers its parameters.
// SQLite has no boolean type, so true and false are stored as 1 and 0.
void bindValue(sqlite3_stmt* st, int i, const nlohmann::json& v, const char* name) {
    switch (v.type()) {
        case nlohmann::json::value_t::boolean:
            sqlite3_bind_int(st, i, v.get<bool>() ? 1 : 0);
            break;
        case nlohmann::json::value_t::number_integer:
            sqlite3_bind_int64(st, i, v.get<std::int64_t>());
            break;
        case nlohmann::json::value_t::number_unsigned: {
            auto u = v.get<std::uint64_t>();
            // SQLite integers are signed 64-bit. A larger unsigned value is bound as a double,
            // which keeps its size but may lose its last digits, where a plain cast would turn it
            // negative.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                sqlite3_bind_int64(st, i, static_cast<std::int64_t>(u));
            else
                sqlite3_bind_double(st, i, static_cast<double>(u));
            break;
        }
        case nlohmann::json::value_t::number_float:
            sqlite3_bind_double(st, i, v.get<double>());
            break;
        case nlohmann::json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            // SQLITE_TRANSIENT has SQLite take its own copy, so the binding does not depend on how
            // long the JSON text lives. Passing the size keeps text with embedded zero bytes
            // whole.
            sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case nlohmann::json::value_t::null:
            sqlite3_bind_null(st, i);
            break;
        // Arrays, objects and binary values end here.
        default:
            engine::Log::debug(std::string("SQLiteManager: ") + name +
                               " is not a column value; bound as NULL");
            sqlite3_bind_null(st, i);
            break;
    }
}

// Columns count from 0, unlike the parameters in bindValue.
nlohmann::json columnValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st, i);
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // The length is asked for after the pointer, the order SQLite recommends, so that it
            // belongs to the returned form. An empty blob has a null pointer and becomes an empty
            // text.
            const void* p = sqlite3_column_blob(st, i);
            int n = sqlite3_column_bytes(st, i);
            // A damaged file may hold any bytes; repaired here, a row can always be logged and dumped.
            return p ? engine::repairUtf8(std::string(static_cast<const char*>(p), static_cast<size_t>(n)))
                     : std::string();
        }
        default:
            return nullptr;
    }
}

nlohmann::json rowRecord(sqlite3_stmt* st) {
    nlohmann::json row = nlohmann::json::object();
    const int n = sqlite3_column_count(st);
    // Keyed by column name, so when two columns share a name the later one wins; expressions need
    // an AS name to be found easily. The values are copied out here because SQLite's pointers end
    // with the next step.
    for (int i = 0; i < n; ++i) row[sqlite3_column_name(st, i)] = columnValue(st, i);
    return row;
}
}  // namespace

SQLiteManager::SQLiteManager(std::string shippedPath, std::string folder)
    : shippedPath_(std::move(shippedPath)), folder_(std::move(folder)) {}

SQLiteManager::~SQLiteManager() {
    if (db_) sqlite3_close(db_);
}

std::string SQLiteManager::shippedPath() const {
    return shippedPath_.empty() ? engine::Files::resourcePath(std::string("asset/") + kDefaultName)
                                : shippedPath_;
}

std::string SQLiteManager::workingPath(const std::string& name) const {
    return (folder_.empty() ? engine::Files::documentsDir() : folder_) + "/" + name;
}

// Does its work once: later calls, whatever name they give, only report whether the database is
// open. An existing file is tried first and is replaced only after it failed the check, so saved
// progress is not overwritten by the shipped copy.
bool SQLiteManager::open(const std::string& name) {
    if (attempted_) return isOpen();
    attempted_ = true;
    const std::string path = workingPath(name);
    if (!engine::Files::exists(path) && !copyShipped(path)) {
        engine::Log::error("no database: " + lastError_ + " (" + shippedPath() + " to " + path +
                           "); runs are not saved");
        return false;
    }
    if (openChecked(path)) {
        state_ = State::Open;
        return true;
    }
    engine::Log::error("database " + path + " cannot be used (" + lastError_ + "); moving it aside");
    moveAside(path);
    // This copy is renamed over the path, so it replaces the bad file even when moveAside could
    // not move it.
    if (copyShipped(path) && openChecked(path)) {
        engine::Log::error("database " + path + " replaced by a fresh copy of " + shippedPath());
        state_ = State::Open;
        return true;
    }
    engine::Log::error("no usable database (" + lastError_ + "); playing on without one");
    return false;
}

void SQLiteManager::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    // Marks the opening as done, so a later open() does not bring the database back after it was
    // closed.
    attempted_ = true;
    state_ = State::Closed;
}

bool SQLiteManager::copyShipped(const std::string& path) {
    // A journal with no database of its own would be played back into the fresh copy.
    for (const char* suffix : kCompanions) {
        const std::string orphan = path + suffix;
        if (engine::Files::exists(orphan)) {
            std::string aside = FileUtils::keepAside(orphan);
            engine::Log::error("database journal " + orphan + " has no database; kept as " + aside);
        }
    }
    std::string bytes;
    // An empty source is refused here because SQLite takes a file of zero bytes for a valid
    // database without tables.
    if (!engine::Files::readFile(shippedPath(), bytes) || bytes.empty()) {
        fail("Source database is empty");
        return false;
    }
    // Written through a temporary file, so a crash during the first copy leaves no half database.
    std::string error;
    if (!FileUtils::writeFileAtomically(path, bytes, &error)) {
        fail("Cannot write the destination database file: " + error);
        return false;
    }
    return true;
}

// Publishes the handle in db_ only after the table check has passed; on each failing path the
// handle is closed here and db_ stays as it was.
bool SQLiteManager::openChecked(const std::string& path) {
    sqlite3* db = nullptr;
    // No SQLITE_OPEN_CREATE: a vanished working copy must not come back as an empty database.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. It carries the error text and
        // still has to be closed; it is null only when there was no memory for it.
        fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    // Stays -1 when the check itself fails, whose reason is then already recorded. A count of 0 or
    // 1 means the file was readable but lacks a table, which gets its own message below.
    int tables = -1;
    // The first read also plays back a journal left by a crash.
    if (sqlite3_prepare_v2(db, kTableCheck, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        tables = sqlite3_column_int(st, 0);
    else
        fail(sqlite3_errmsg(db));
    // Must come before the close: sqlite3_close refuses to close a connection that still has an
    // unfinished statement.
    sqlite3_finalize(st);
    if (tables != 2) {
        if (tables >= 0) fail("the tables user and score are missing");
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

void SQLiteManager::moveAside(const std::string& path) {
    // Opening has already played back or dropped a journal of its own; anything left over is
    // moved aside by the copy that follows.
    const std::string aside = FileUtils::keepAside(path);
    if (aside.empty())
        engine::Log::error("database " + path + " could not be moved aside; it will be replaced");
    else
        engine::Log::error("damaged database kept as " + aside);
}

bool SQLiteManager::assertOpen() {
    if (state_ == State::Open) return true;
    // The message tells a database closed by close() from one that was not opened successfully.
    fail(state_ == State::Closed ? "DB is not opened" : "DB not load");
    return false;
}

void SQLiteManager::fail(const std::string& message) {
    lastError_ = message;
    engine::Log::debug("SQLiteManager: " + message);
}

// Runs one statement. params supplies the named parameters, rows receives up to limit records, and
// code receives the final step result on success; each of these may be null. Rows are appended, so
// callers pass an empty vector. kind labels the error text and the trace event.
bool SQLiteManager::run(const std::string& sql, const Record* params, const char* kind,
                        std::vector<Record>* rows, size_t limit, int* code) {
    bool ok = false;
    if (assertOpen()) {
        sqlite3_stmt* st = nullptr;
        // Text holding only blanks or a comment prepares without an error but gives no statement,
        // so that counts as a failure too.
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK ||
            !st) {
            fail(std::string(kind) + ": " + sqlite3_errmsg(db_));
        } else {
            const int n = sqlite3_bind_parameter_count(st);
            for (int i = 1; i <= n; ++i) {
                const char* name = sqlite3_bind_parameter_name(st, i);
                // A name is ":field"; a nameless "?" has no field to come from.
                const nlohmann::json* value = nullptr;
                if (name && params && params->is_object()) {
                    // Skips the prefix character: ":levelId" looks up "levelId". A field the
                    // record lacks is bound as NULL, and fields the statement does not name are
                    // ignored.
                    auto it = params->find(name + 1);
                    if (it != params->end()) value = &*it;
                }
                if (value)
                    bindValue(st, i, *value, name);
                else
                    sqlite3_bind_null(st, i);
            }
            int rc = sqlite3_step(st);
            if (rows) {
                while (rc == SQLITE_ROW && rows->size() < limit) {
                    rows->push_back(rowRecord(st));
                    // Once the limit is reached the statement is not stepped again. With a limit
                    // of 1, the first row is stored and rc becomes SQLITE_DONE, which ends the
                    // loop as a success.
                    rc = rows->size() < limit ? sqlite3_step(st) : SQLITE_DONE;
                }
            }
            // SQLITE_ROW remains when the caller asked for no rows but the statement produced one;
            // that is a success as well.
            if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
                ok = true;
                if (code) *code = rc;
            } else {
                fail(std::string(kind) + ": " + sqlite3_errmsg(db_));
                // An error halfway through drops the rows read so far, so a caller does not take
                // part of a result for the whole.
                if (rows) rows->clear();
            }
            sqlite3_finalize(st);
        }
    }
    // Emitted for failures too, including a call made while no database is open.
    engine::Trace::emit("save", {{"what", kind}, {"ok", ok}});
    return ok;
}

// Answers an empty list both for no match and for a failure; the overloads that return bool tell
// the two apart.
std::vector<SQLiteManager::Record> SQLiteManager::query(const std::string& sql, const char* kind) {
    std::vector<Record> rows;
    run(sql, nullptr, kind, &rows, std::numeric_limits<size_t>::max(), nullptr);
    return rows;
}

bool SQLiteManager::query(const std::string& sql, std::vector<Record>& rows, const char* kind) {
    rows.clear();
    return run(sql, nullptr, kind, &rows, std::numeric_limits<size_t>::max(), nullptr);
}

bool SQLiteManager::query(const std::string& sql, const Record& params, std::vector<Record>& rows, const char* kind) {
    rows.clear();
    return run(sql, &params, kind, &rows, std::numeric_limits<size_t>::max(), nullptr);
}

// IMMEDIATE takes the write lock at once, so a locked database shows up here and not in the middle
// of the writes.
bool SQLiteManager::begin() { return run("BEGIN IMMEDIATE", nullptr, "begin", nullptr, 0, nullptr); }

bool SQLiteManager::commit() {
    if (run("COMMIT", nullptr, "commit", nullptr, 0, nullptr)) return true;
    // A commit that could not write leaves the transaction open; it must not swallow the next.
    rollback();
    return false;
}

void SQLiteManager::rollback() {
    // Autocommit is off only inside a transaction. The test makes a second rollback do nothing, as
    // when commit() has already rolled back or SQLite ended the transaction itself after an error.
    if (db_ && !sqlite3_get_autocommit(db_)) run("ROLLBACK", nullptr, "rollback", nullptr, 0, nullptr);
}

// Reads at most one row, so a broad SELECT is not fetched whole. None stands for both no row and a
// failure.
std::optional<SQLiteManager::Record> SQLiteManager::queryFirst(const std::string& sql, const char* kind) {
    std::vector<Record> rows;
    if (!run(sql, nullptr, kind, &rows, 1, nullptr) || rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

// The answer is SQLite's step result, SQLITE_DONE or SQLITE_ROW, and not a row id;
// getLastInsertedId gives that.
std::optional<int> SQLiteManager::save(const std::string& sql, const Record& record, const char* kind) {
    int code = 0;
    if (!run(sql, &record, kind, nullptr, 0, &code)) return std::nullopt;
    return code;
}

// Belongs to this connection: 0 without a database, and also before its first successful insert.
long long SQLiteManager::getLastInsertedId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

}  // namespace game
