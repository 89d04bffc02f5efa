#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace game {

// The game database: a working copy of the shipped "asset/saws.sqlite" in the documents
// directory, copied there on first use and used from then on.
//
// Opening checks that the working copy is a database holding the tables `user` and `score`. One
// that is not is moved aside as "saws.sqlite.damaged", logged, and a fresh copy is made; a
// journal left without its database is moved aside too, never played into the fresh copy. When
// even that fails the database stays unloaded and every statement fails quietly with
// "DB not load", so the game plays on without it.
//
// Statements are prepared, bound by name from a record and finalised on each call; no SQL is
// ever built from values. Each query and statement emits a trace event
// {"type": "save", "what": kind, "ok": ...}. Failures go to the debug log and are answered
// with none or an empty result; nothing throws.
class SQLiteManager {
public:
    // A row or a statement's parameters: a JSON object of column names to null, integers,
    // reals or texts.
    using Record = nlohmann::json;

    static constexpr const char* kDefaultName = "saws.sqlite";

    // shippedPath: the database copied on first use (default: "asset/saws.sqlite" in the resource
    // directory); folder: where the working copy lives (default: the documents directory).
    explicit SQLiteManager(std::string shippedPath = "", std::string folder = "");
    ~SQLiteManager();
    SQLiteManager(const SQLiteManager&) = delete;
    SQLiteManager& operator=(const SQLiteManager&) = delete;

    // Opens the working copy (copying or recovering it first, see above). Only the first call
    // does anything; every call answers whether the database is open.
    bool open(const std::string& name = kDefaultName);
    // Closes the database for good: later statements fail with "DB is not opened".
    void close();
    bool isOpen() const { return state_ == State::Open; }

    // The result rows, each a record of named columns; empty when the query fails.
    std::vector<Record> query(const std::string& sql, const char* kind = "query");
    // The same, telling a failed query from one without rows: answers whether it completed.
    bool query(const std::string& sql, std::vector<Record>& rows, const char* kind = "query");
    // The same with named parameters bound from a record, as save() binds them.
    bool query(const std::string& sql, const Record& params, std::vector<Record>& rows, const char* kind);
    // One transaction around several statements: begin() ("BEGIN IMMEDIATE"), then commit(), or
    // rollback() after a statement failed. Each answers whether it completed.
    bool begin();
    bool commit();
    void rollback();
    // The first result row, or none.
    std::optional<Record> queryFirst(const std::string& sql, const char* kind = "query");
    // Prepares sql, binds each named parameter (":name") from the record's field of that name (NULL
    // when the record lacks it), runs it once and finalises it. Answers the completion code
    // (SQLITE_DONE, or SQLITE_ROW for a statement that returns rows), or none when it did not
    // complete.
    std::optional<int> save(const std::string& sql, const Record& record, const char* kind = "statement");
    // The row id of the last insert on this connection; 0 when there is none.
    long long getLastInsertedId() const;

    // False, with "DB not load" (never opened) or "DB is not opened" (closed) in the debug log and
    // in lastError(), unless the database is open. Every query and statement calls it first.
    bool assertOpen();
    // The message of the last failure.
    const std::string& lastError() const { return lastError_; }

    // Where the shipped copy and the working copy are.
    std::string shippedPath() const;
    std::string workingPath(const std::string& name = kDefaultName) const;

private:
    enum class State { NotLoaded, Open, Closed };

    // Writes a fresh working copy from the shipped one.
    bool copyShipped(const std::string& path);
    // Opens path and checks for the game's tables; on failure nothing stays open.
    bool openChecked(const std::string& path);
    // Moves a damaged working copy aside.
    void moveAside(const std::string& path);
    // Runs sql and hands each row to rows (when given), up to limit rows.
    bool run(const std::string& sql, const Record* params, const char* kind, std::vector<Record>* rows,
             size_t limit, int* code);
    void fail(const std::string& message);

    std::string shippedPath_;
    std::string folder_;
    sqlite3* db_ = nullptr;
    State state_ = State::NotLoaded;
    bool attempted_ = false;
    std::string lastError_;
};

}  // namespace game
