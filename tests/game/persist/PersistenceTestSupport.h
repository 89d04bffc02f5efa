#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace persistence_testing {

inline bool exists(const std::string& path) {
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

// Whether a temporary file of a write of path is left beside it.
inline bool temporaryBeside(const std::string& path) {
    const std::string prefix = engine::Files::temporaryPrefix(path);
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path(), ec))
        if (e.path().string().rfind(prefix, 0) == 0) return true;
    return false;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline nlohmann::json readJson(const std::string& path) {
    return nlohmann::json::parse(readBytes(path), nullptr, false);
}

// A fresh folder: root() for the test's own files, path() (root/docs) as the documents directory
// while it lives. Removed afterwards.
class TempDocuments {
public:
    TempDocuments() {
        std::string tmpl = ::testing::TempDir() + "umbrawood-persist-XXXXXX";
        if (::mkdtemp(tmpl.data())) root_ = tmpl;
        docs_ = root_ + "/docs";
        std::filesystem::create_directories(docs_);
        engine::Files::setDocumentsDir(docs_);
    }
    ~TempDocuments() {
        engine::Files::setDocumentsDir("");
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    TempDocuments(const TempDocuments&) = delete;
    TempDocuments& operator=(const TempDocuments&) = delete;

    const std::string& root() const { return root_; }
    const std::string& path() const { return docs_; }
    std::string file(const std::string& name) const { return docs_ + "/" + name; }

private:
    std::string root_;
    std::string docs_;
};

// Runs sql on a database file directly, beside the game's code. Rows come back as records.
inline std::vector<nlohmann::json> sqlRows(const std::string& dbPath, const std::string& sql) {
    std::vector<nlohmann::json> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << dbPath << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    } else {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            nlohmann::json row = nlohmann::json::object();
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const char* name = sqlite3_column_name(st, i);
                switch (sqlite3_column_type(st, i)) {
                    case SQLITE_INTEGER:
                        row[name] = static_cast<long long>(sqlite3_column_int64(st, i));
                        break;
                    case SQLITE_FLOAT:
                        row[name] = sqlite3_column_double(st, i);
                        break;
                    case SQLITE_NULL:
                        row[name] = nullptr;
                        break;
                    default:
                        row[name] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                static_cast<size_t>(sqlite3_column_bytes(st, i)));
                }
            }
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Makes a database file from SQL text (several statements).
inline void makeDatabase(const std::string& path, const std::string& sql) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in " << sql;
    sqlite3_free(message);
    sqlite3_close(db);
}

// The tables as the game ships them.
inline constexpr const char* kSchema =
    "CREATE TABLE user (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, email TEXT, newScore INTEGER, "
    "highScore INTEGER, gold INTEGER, lastPlay TEXT, lastAchievement TEXT, currentLevel INTEGER);"
    "CREATE TABLE score (id INTEGER PRIMARY KEY AUTOINCREMENT, levelId TEXT, achieveGoldBags INTEGER, "
    "totalScore INTEGER, bonus INTEGER, lastPlayed TEXT);";

// One player row whose values differ from every default, so reading it shows.
inline constexpr const char* kPlayerRow =
    "INSERT INTO user (id, name, email, newScore, highScore, gold, lastPlay, lastAchievement, currentLevel) "
    "VALUES (3, 'ann', NULL, 40, 120, 7, '2024-05-01 10:00', NULL, 2);";

// A shipped database at path: the schema and then rows (SQL text; none for an empty user table).
inline std::string makeShippedDatabase(const std::string& path, const std::string& rows = kPlayerRow) {
    makeDatabase(path, std::string(kSchema) + rows);
    return path;
}

// Copies the database at path to copy while a transaction that has already written to the file is
// open, as a crash would leave it: the copy and, beside it, its hot journal (copy + "-journal").
inline bool copyInTheMiddleOfATransaction(const std::string& path, const std::string& copy) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    // A one-page cache makes the transaction spill its changes into the file before the commit.
    const char* sql =
        "PRAGMA cache_size = 1; BEGIN; UPDATE user SET highScore = -1, currentLevel = -1;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
        "INSERT INTO score (levelId, lastPlayed) SELECT '#' || i, printf('%.500c', 'x') FROM n;";
    bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    std::error_code ec;
    ok = ok && std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, ec);
    ok = ok && std::filesystem::copy_file(path + "-journal", copy + "-journal",
                                          std::filesystem::copy_options::overwrite_existing, ec);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
}

// The trace of what runs while it lives, written to a file of its own.
class TraceCapture {
public:
    explicit TraceCapture(const std::string& dir) : path_(dir + "/trace.jsonl") {
        engine::Trace::open(path_);
    }
    ~TraceCapture() { engine::Trace::close(); }

    std::vector<nlohmann::json> events(const std::string& type) const {
        engine::Trace::flush();
        std::vector<nlohmann::json> out;
        std::istringstream in(readBytes(path_));
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line, nullptr, false);
            if (!e.is_discarded() && e.value("type", "") == type) out.push_back(std::move(e));
        }
        return out;
    }
    // The save events as [what, ok] pairs, in order.
    std::vector<std::pair<std::string, bool>> saves() const {
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& e : events("save")) out.emplace_back(e.value("what", ""), e.value("ok", false));
        return out;
    }
    // Whether a log line containing text was written (level "error", or any when empty).
    bool logged(const std::string& text, const std::string& level = "") const {
        for (const auto& e : events("log"))
            if (e.value("text", "").find(text) != std::string::npos &&
                (level.empty() || e.value("level", "") == level))
                return true;
        return false;
    }

private:
    std::string path_;
};

// The debug log switched on while it lives, so its lines reach the trace.
struct DebugLogOn {
    DebugLogOn() { engine::Log::setEnabled(true); }
    ~DebugLogOn() { engine::Log::setEnabled(false); }
};

}  // namespace persistence_testing
