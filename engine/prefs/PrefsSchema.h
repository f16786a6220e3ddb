#pragma once

// The layout of the store's file, shared by the code that checks it and the code that writes
// it. A file laid out any other way is not ours; changing any of this needs a new
// kSchemaVersion, or old saves would be taken for strangers and moved aside.

namespace wr::prefs_schema {

// Stamped into the file header so a database of another program is never taken for ours.
inline constexpr int kApplicationId = 0x57527072; // "WRpr"
inline constexpr int kSchemaVersion = 1;

inline constexpr int kKindInt = 0;
inline constexpr int kKindText = 1;

inline constexpr const char* kCreateSchema = "CREATE TABLE prefs("
                                             "key TEXT PRIMARY KEY NOT NULL, "
                                             "kind INTEGER NOT NULL CHECK (kind IN (0, 1)), "
                                             "int_value INTEGER, "
                                             "text_value TEXT) WITHOUT ROWID";

struct ColumnShape {
    const char* name;
    const char* type;
    int pk;
};
inline constexpr ColumnShape kColumns[] = {
    {"key", "TEXT", 1},
    {"kind", "INTEGER", 0},
    {"int_value", "INTEGER", 0},
    {"text_value", "TEXT", 0},
};

} // namespace wr::prefs_schema
