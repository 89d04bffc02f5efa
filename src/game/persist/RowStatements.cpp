/*
 * Builds both SQL texts once from a fixed column list, so that a write only picks one and binds
 * the record to it.
 */
#include "game/persist/RowStatements.h"

namespace game {

RowStatements::RowStatements(const char* table, const char* name, std::initializer_list<const char*> columns)
    : updateKind_(std::string("update") + name), insertKind_(std::string("insert") + name) {
    std::string set, names, values;
    for (const char* c : columns) {
        // Empty only for the first column: a and b give "a = :a, b = :b", "a, b" and ":a, :b".
        const std::string sep = set.empty() ? "" : ", ";
        set += sep + c + " = :" + c;
        names += sep + c;
        values += sep + ":" + c;
    }
    update_ = std::string("UPDATE ") + table + " SET " + set + " WHERE id = :id";
    insert_ = std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + values + ")";
}

bool RowStatements::write(SQLiteManager& db, const SQLiteManager::Record& record, bool update,
                          long long& newId) const {
    if (update) return db.save(update_, record, updateKind_.c_str()).has_value();
    if (!db.save(insert_, record, insertKind_.c_str())) return false;
    // Reached only after a completed insert; an update or a failure leaves newId untouched.
    newId = db.getLastInsertedId();
    return true;
}

}  // namespace game
