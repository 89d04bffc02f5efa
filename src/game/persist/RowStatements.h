#pragma once

#include <initializer_list>
#include <string>

#include "game/persist/SQLiteManager.h"

namespace game {

// The statements that write a whole row of a table with an `id` key, made from its columns:
// "UPDATE table SET c = :c, ... WHERE id = :id" and "INSERT INTO table (c, ...) VALUES (:c, ...)",
// the record's fields bound by name. Each write is named in the trace "update" or "insert" and
// the row's name ("updateUser").
class RowStatements {
public:
    RowStatements(const char* table, const char* name, std::initializer_list<const char*> columns);

    const std::string& update() const { return update_; }
    const std::string& insert() const { return insert_; }

    // Updates the record's row when update, else inserts it and sets newId to the new row's id.
    // Answers whether the statement completed.
    bool write(SQLiteManager& db, const SQLiteManager::Record& record, bool update, long long& newId) const;

private:
    std::string update_, insert_, updateKind_, insertKind_;
};

}  // namespace game
