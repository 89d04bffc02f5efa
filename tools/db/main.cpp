// umbrawood-db: makes the database shipped with the game ("asset/saws.sqlite"): the tables
// `user` and `score` and the one player row a first start copies.
//
//   umbrawood-db --out FILE

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// `id` is an INTEGER PRIMARY KEY, the table's row id, so the id of an inserted row reads back.
const char* const kSchema[] = {
    "CREATE TABLE user ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT, email TEXT, newScore INTEGER, highScore INTEGER, gold INTEGER, "
    "lastPlay TEXT, lastAchievement TEXT, currentLevel INTEGER)",
    "CREATE TABLE score ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "levelId TEXT, achieveGoldBags INTEGER, totalScore INTEGER, bonus INTEGER, lastPlayed TEXT)",
    "INSERT INTO user (id, name, email, newScore, highScore, gold, lastPlay, lastAchievement, currentLevel) "
    "VALUES (1, '', '', 0, 0, 0, '', '', 1)",
};

bool exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    std::fprintf(stderr, "umbrawood-db: %s\n  in: %s\n", message ? message : "?", sql);
    sqlite3_free(message);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fprintf(stderr, "usage: umbrawood-db --out FILE\n");
        return 2;
    }
    std::string path = argv[2];
    std::remove(path.c_str());  // always built from nothing
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "umbrawood-db: cannot create %s: %s\n", path.c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    bool ok = exec(db, "BEGIN");
    for (const char* sql : kSchema) ok = ok && exec(db, sql);
    ok = ok && exec(db, "COMMIT");
    // A compact file with no free pages left over from building it.
    ok = ok && exec(db, "VACUUM");
    sqlite3_close(db);
    return ok ? 0 : 1;
}
