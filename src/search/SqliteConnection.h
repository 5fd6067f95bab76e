#pragma once

#include <QString>

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement; reset and rebound for every use.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;

    bool IsValid() const { return m_statement != nullptr; }
    SqliteStatement& Bind(int index, const QString& text);
    SqliteStatement& Bind(int index, std::int64_t value);
    // True while a row is there; Done() tells a clean end from an error.
    bool Step();
    bool Done() const { return m_result == 101; }
    // The last result code (SQLITE_DONE, SQLITE_ROW or an error).
    int Result() const { return m_result; }
    // Runs it to its end, answering whether that went well.
    bool Run();
    void Reset();

    QString Text(int column) const;
    std::int64_t Integer(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_result = 0;
};

// A connection to the index file. Errors are answered, never thrown: a damaged or locked
// file is the caller's cue to make the index again.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    sqlite3* Handle() const { return m_db; }
    // Runs statements that give no rows.
    bool Execute(const char* sql);
    SqliteStatement Prepare(const char* sql) const { return SqliteStatement(m_db, sql); }
    // The last error's primary code.
    int ErrorCode() const;

private:
    sqlite3* m_db = nullptr;
};
