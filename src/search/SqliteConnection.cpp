/*
 * Thin wrappers over the SQLite C interface: a statement owns its prepared handle and frees it
 * when destroyed or overwritten by a move, and a connection owns its database handle. Callers
 * chain Bind calls, then Step or Run, and Run leaves the statement reset for reuse.
 */
#include "search/SqliteConnection.h"

#include <QFile>

#include <sqlite3.h>

#include <utility>

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
    // On a null connection or a failed prepare the statement stays null, and Step then reports
    // SQLITE_MISUSE.
    if (db == nullptr || sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement,
                                            nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)), m_result(other.m_result) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_result = other.m_result;
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is freed when
    // Bind returns.
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(m_statement, index, value);
    return *this;
}

bool SqliteStatement::Step() {
    if (m_statement == nullptr) {
        m_result = SQLITE_MISUSE;
        return false;
    }
    m_result = sqlite3_step(m_statement);
    return m_result == SQLITE_ROW;
}

// Steps past every row, then resets and clears the bindings whether or not the steps succeeded, so
// the next Bind starts from a clean statement.
bool SqliteStatement::Run() {
    while (Step()) {
    }
    const bool done = Done();
    Reset();
    return done;
}

void SqliteStatement::Reset() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

QString SqliteStatement::Text(int column) const {
    // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count is that of the
    // UTF-8 text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

std::int64_t SqliteStatement::Integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

SqliteConnection::~SqliteConnection() {
    Close();
}

bool SqliteConnection::Open(const QString& path) {
    Close();
    // NOMUTEX: each connection is used from a single thread.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // A failed open may still leave a handle, which Close frees.
        Close();
        return false;
    }
    // Primary codes only, so results compare directly with codes such as SQLITE_BUSY.
    sqlite3_extended_result_codes(m_db, 0);
    return true;
}

void SqliteConnection::Close() {
    // Statements are finalised by their owners first; v2 waits for any that are not.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteConnection::Execute(const char* sql) {
    return m_db != nullptr && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int SqliteConnection::ErrorCode() const {
    // With no connection the result is SQLITE_CANTOPEN. The mask keeps only the primary code.
    return m_db != nullptr ? sqlite3_errcode(m_db) & 0xff : SQLITE_CANTOPEN;
}
