/*
 * Keeps a SQLite index of the notebook in a WAL-mode file: items holds each item's description and
 * the state of its note file, and the fts5 table text holds its title and body under the same
 * rowid. Synchronise and Apply each run one BEGIN IMMEDIATE transaction through Store and Remove,
 * which collect the notes whose files differ from their rows. ReadPending reads those notes in
 * timed batches and queues itself again, so queued changes can run between batches. A failed step
 * rolls back through Failed, and a damage code makes the file again and asks for the whole
 * notebook.
 */
#include "search/CSearchWorker.h"

#include "libs/toolwell/ItemIdentifier.h"
#include "search/NoteTextReader.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

// Bumped whenever the layout below changes: an index of another layout is made again.
constexpr int kLayoutVersion = 1;
// A file that is there but could not be stat'ed or read: indexed by its title only.
constexpr std::int64_t kNotRead = -1;
// One read batch holds the write lock no longer than this, so that changes get their turn.
constexpr int kBatchMs = 150;

// Both tables share rowid: an item's row in items and its row in text are inserted and deleted
// together, so a join on rowid pairs them. The prefix option keeps prefix indexes of two and three
// characters for queries that end in '*', and remove_diacritics lets a letter without an accent
// match the same letter with one.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS items(
  rowid INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL,
  folder TEXT NOT NULL,
  kind INTEGER NOT NULL,
  deleted INTEGER NOT NULL,
  path TEXT NOT NULL,
  name TEXT NOT NULL,
  size INTEGER NOT NULL,
  modified INTEGER NOT NULL,
  accessed INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS items_folder ON items(folder);
CREATE INDEX IF NOT EXISTS items_accessed ON items(accessed);
CREATE VIRTUAL TABLE IF NOT EXISTS text USING fts5(title, body,
  tokenize = 'unicode61 remove_diacritics 2', prefix = '2 3');
)sql";

// Codes after which the file is removed and made again rather than left until the next change.
// Busy, locked and read-only count too, so a file held by someone else is also made again.
bool IsDamage(int code) {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_IOERR ||
           code == SQLITE_CANTOPEN || code == SQLITE_BUSY || code == SQLITE_LOCKED ||
           code == SQLITE_READONLY;
}

// An item's columns after the first, as the insert and the update both take them.
SqliteStatement& BindColumns(SqliteStatement& statement, const SearchItem& item,
                             const QString& notePath) {
    // The parameter numbers fit both insertItem and updateItem, where ?7 is accessed and ?8 the
    // name. The caller binds ?1 first: the identifier for an insert, the rowid for an update.
    return statement.Bind(2, item.title)
        .Bind(3, item.folder)
        .Bind(4, std::int64_t(item.kind))
        .Bind(5, std::int64_t(item.deleted ? 1 : 0))
        .Bind(6, notePath)
        .Bind(7, item.accessed)
        .Bind(8, item.fileName);
}

// Size kNotRead with time 0 stands for no readable file. insertItem writes the same pair, so a new
// row always differs from a file that exists and its note is read.
struct FileState {
    std::int64_t size = kNotRead;
    std::int64_t modified = 0;
};

// No path (not a note, or no notes folder) and anything that is not a regular file both give the
// not-read state.
FileState StateOf(const QString& path) {
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

} // namespace

// Prepared once per opened file with the persistent flag and reused: each use binds, steps and
// resets. They must be destroyed before the connection closes, which the order in CloseFile keeps.
struct CSearchWorker::Statements {
    explicit Statements(const SqliteConnection& db)
        : find(db.Prepare("SELECT rowid, title, folder, kind, deleted, path, size, modified, "
                          "accessed, name FROM items WHERE id = ?1")),
          insertItem(db.Prepare("INSERT INTO items(id, title, folder, kind, deleted, path, size, "
                                "modified, accessed, name) VALUES(?1, ?2, ?3, ?4, ?5, ?6, -1, 0, "
                                "?7, ?8)")),
          insertText(db.Prepare("INSERT INTO text(rowid, title, body) VALUES(?1, ?2, ?3)")),
          updateItem(db.Prepare("UPDATE items SET title = ?2, folder = ?3, kind = ?4, "
                                "deleted = ?5, path = ?6, accessed = ?7, name = ?8 WHERE rowid = "
                                "?1")),
          updateTitle(db.Prepare("UPDATE text SET title = ?2 WHERE rowid = ?1")),
          updateBody(db.Prepare("UPDATE text SET body = ?2 WHERE rowid = ?1")),
          updateFile(db.Prepare("UPDATE items SET size = ?2, modified = ?3 WHERE rowid = ?1")),
          deleteItem(db.Prepare("DELETE FROM items WHERE rowid = ?1")),
          deleteText(db.Prepare("DELETE FROM text WHERE rowid = ?1")),
          markBelow(db.Prepare("WITH RECURSIVE below(id) AS (SELECT id FROM items WHERE folder "
                               "= ?1 UNION ALL SELECT items.id FROM items JOIN below ON "
                               "items.folder = below.id) UPDATE items SET deleted = ?2 WHERE id "
                               "IN below")),
          allIds(db.Prepare("SELECT id FROM items")), begin(db.Prepare("BEGIN IMMEDIATE")),
          commit(db.Prepare("COMMIT")) {}

    // A file whose tables lack a column fails here, because a statement naming that column cannot
    // be prepared.
    bool IsValid() const {
        for (const SqliteStatement* statement :
             {&find, &insertItem, &insertText, &updateItem, &updateTitle, &updateBody, &updateFile,
              &deleteItem, &deleteText, &markBelow, &allIds, &begin, &commit})
            if (!statement->IsValid())
                return false;
        return true;
    }

    SqliteStatement find, insertItem, insertText, updateItem, updateTitle, updateBody, updateFile,
        deleteItem, deleteText, markBelow, allIds, begin, commit;
};

CSearchWorker::CSearchWorker(const QString& path, const QString& notesFolder)
    : m_path(path), m_notesFolder(notesFolder) {}

CSearchWorker::~CSearchWorker() {
    CloseFile();
}

// fresh tells the index that the notebook's text is still to come: the file was missing, or the
// first try failed and the files were removed. If even a new file cannot be opened, no Ready
// follows, and later calls return at once because there are no statements.
void CSearchWorker::Open() {
    const bool existed = QFileInfo::exists(m_path);
    bool fresh = !existed;
    if (!OpenFile()) {
        RemoveFiles();
        fresh = true;
        if (!OpenFile()) {
            qWarning("The search index %s cannot be made; search finds nothing.",
                     qUtf8Printable(m_path));
            return;
        }
    }
    Q_EMIT Ready(fresh);
}

bool CSearchWorker::OpenFile() {
    CloseFile();
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (!m_db.Open(m_path))
        return false;
    // No row means the file could not be read as a database at all, which -1 marks.
    SqliteStatement version = m_db.Prepare("PRAGMA user_version");
    const int found = version.Step() ? int(version.Integer(0)) : -1;
    version = SqliteStatement();
    // WAL lets the read connection on the user-interface thread see the last committed state while
    // this connection writes. A file that refuses WAL is treated as unusable.
    SqliteStatement mode = m_db.Prepare("PRAGMA journal_mode = WAL");
    const bool wal = mode.Step() && mode.Text(0) == QLatin1StringView("wal");
    mode = SqliteStatement();
    // Version 0 is a file with no layout yet, such as a new one, and is set up below. Any version
    // other than kLayoutVersion makes the file again.
    if (found < 0 || !wal || (found != 0 && found != kLayoutVersion)) {
        CloseFile();
        return false;
    }
    const QByteArray setVersion = "PRAGMA user_version = " + QByteArray::number(kLayoutVersion);
    if (!m_db.Execute("PRAGMA synchronous = NORMAL") || !m_db.Execute(kSchema) ||
        !m_db.Execute(setVersion.constData())) {
        CloseFile();
        return false;
    }
    // A file that only looks right fails here, before anything trusts it.
    SqliteStatement probe = m_db.Prepare("SELECT count(*) FROM items JOIN text "
                                         "ON text.rowid = items.rowid WHERE items.rowid < 64");
    if (!probe.Step()) {
        // Finalised before CloseFile, so that the connection has no open statement when it closes.
        probe = SqliteStatement();
        CloseFile();
        return false;
    }
    probe = SqliteStatement();
    m_statements = std::make_unique<Statements>(m_db);
    if (!m_statements->IsValid()) {
        CloseFile();
        return false;
    }
    return true;
}

// Statements go first and the connection after them, as SqliteConnection::Close expects.
void CSearchWorker::CloseFile() {
    m_statements.reset();
    m_db.Close();
}

// The index and every file SQLite keeps beside it (write-ahead log, shared memory, journal) go, so
// nothing of the old index is opened again.
void CSearchWorker::RemoveFiles() {
    CloseFile();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(m_path + QLatin1StringView(suffix));
}

void CSearchWorker::Rebuild() {
    // A file that keeps failing is left alone: search then finds nothing, but the program
    // does not spend itself making it again and again.
    if (++m_rebuilds > 3)
        return;
    RemoveFiles();
    // The queued reads name rowids of the removed file.
    m_reads.clear();
    m_readAt = 0;
    if (!OpenFile())
        return;
    Q_EMIT Ready(true);
    // Without this request the new file would hold nothing until a whole notebook next arrived.
    Q_EMIT SnapshotWanted();
}

// The code is read before ROLLBACK, which would replace it with its own result. Any other failure
// leaves the file as it was before the transaction began.
void CSearchWorker::Failed() {
    const int code = m_db.ErrorCode();
    m_db.Execute("ROLLBACK");
    if (IsDamage(code))
        Rebuild();
}

// Runs inside the caller's transaction and returns false on any failed step, leaving the rollback
// to the caller.
bool CSearchWorker::Store(const SearchItem& item, QList<PendingRead>* reads) {
    Statements& s = *m_statements;
    const std::int64_t deleted = item.deleted ? 1 : 0;
    const QString notePath = item.IsNote() && !m_notesFolder.isEmpty()
                                 ? NoteFileIn(m_notesFolder, item.itemId)
                                 : QString();
    const FileState file = StateOf(notePath);
    s.find.Bind(1, item.itemId);
    // No row means a new item, unless the step itself failed.
    if (!s.find.Step()) {
        const bool done = s.find.Done();
        s.find.Reset();
        if (!done)
            return false;
        if (!BindColumns(s.insertItem.Bind(1, item.itemId), item, notePath).Run())
            return false;
        // The text row takes the items row's rowid so the two stay paired. The body starts as the
        // file name, and a note's text replaces it once its file is read.
        const std::int64_t rowId = sqlite3_last_insert_rowid(m_db.Handle());
        if (!s.insertText.Bind(1, rowId).Bind(2, item.title).Bind(3, item.fileName).Run())
            return false;
        // Only an existing file is queued. Its size and time are written together with its text,
        // so the row shows what was read.
        if (file.size != kNotRead)
            reads->append({rowId, notePath, file.size, file.modified});
        return true;
    }
    const std::int64_t rowId = s.find.Integer(0);
    const QString title = s.find.Text(1);
    // An unchanged item writes no items row, so Synchronising an unchanged notebook mostly reads.
    const bool same = title == item.title && s.find.Text(2) == item.folder &&
                      s.find.Integer(3) == item.kind && s.find.Integer(4) == deleted &&
                      s.find.Text(5) == notePath && s.find.Integer(8) == item.accessed &&
                      s.find.Text(9) == item.fileName;
    const bool renamedFile = s.find.Text(9) != item.fileName;
    const bool deletedChanged = s.find.Integer(4) != deleted;
    const std::int64_t size = s.find.Integer(6);
    const std::int64_t modified = s.find.Integer(7);
    s.find.Reset();
    if (!same && !BindColumns(s.updateItem.Bind(1, rowId), item, notePath).Run())
        return false;
    if (renamedFile && !s.updateBody.Bind(1, rowId).Bind(2, item.fileName).Run())
        return false;
    if (title != item.title && !s.updateTitle.Bind(1, rowId).Bind(2, item.title).Run())
        return false;
    // What lies below a folder is as deleted as the folder.
    if (deletedChanged && item.kind == 1 &&
        !s.markBelow.Bind(1, item.itemId).Bind(2, deleted).Run())
        return false;
    if (file.size == kNotRead) {
        // The file went: the note is still found by its title.
        if (size != kNotRead && (!s.updateBody.Bind(1, rowId).Bind(2, QString()).Run() ||
                                 !s.updateFile.Bind(1, rowId).Bind(2, kNotRead).Bind(3, 0).Run()))
            return false;
    } else if (file.size != size || file.modified != modified) {
        // Example: a row holding size 1200 and time T whose file now has 1350 bytes is queued. The
        // read writes 1350 and the new time, so the next round finds the row and the file equal.
        reads->append({rowId, notePath, file.size, file.modified});
    }
    return true;
}

// A missing row counts as removed: the result is true when the lookup ended with no row and no
// error. The text row goes first, then the item.
bool CSearchWorker::Remove(const QString& itemId) {
    Statements& s = *m_statements;
    s.find.Bind(1, itemId);
    if (!s.find.Step()) {
        const bool done = s.find.Done();
        s.find.Reset();
        return done;
    }
    const std::int64_t rowId = s.find.Integer(0);
    s.find.Reset();
    return s.deleteText.Bind(1, rowId).Run() && s.deleteItem.Bind(1, rowId).Run();
}

// Body and file state are written together, so a row records only a size and time whose text it
// holds. A row removed since it was queued makes both updates touch nothing, and they still
// succeed.
bool CSearchWorker::ReadNote(const PendingRead& read) {
    Statements& s = *m_statements;
    return s.updateBody.Bind(1, read.rowId).Bind(2, NoteTextReader::Read(read.path)).Run() &&
           s.updateFile.Bind(1, read.rowId).Bind(2, read.size).Bind(3, read.modified).Run();
}

void CSearchWorker::Synchronise(const SearchItems& items) {
    if (!m_statements)
        return;
    Statements& s = *m_statements;
    if (!s.begin.Run())
        return Failed();
    // The rows the notebook no longer holds, found against its identifiers in order: a set of
    // every row's identifier would cost a large notebook's start megabytes.
    std::vector<const QString*> kept;
    kept.reserve(std::size_t(items.size()));
    for (const SearchItem& item : items)
        kept.push_back(&item.itemId);
    // Compares the strings, not the pointers, so binary_search finds an identifier by its value.
    const auto byText = [](const QString* a, const QString* b) { return *a < *b; };
    std::sort(kept.begin(), kept.end(), byText);
    QStringList gone;
    while (s.allIds.Step()) {
        const QString itemId = s.allIds.Text(0);
        // The pointers into items stay valid because items is not changed during the call.
        if (!std::binary_search(kept.cbegin(), kept.cend(), &itemId, byText))
            gone.append(itemId);
    }
    s.allIds.Reset();
    QList<PendingRead> reads;
    for (const SearchItem& item : items) {
        if (!Store(item, &reads))
            return Failed();
    }
    for (const QString& itemId : std::as_const(gone))
        if (!Remove(itemId))
            return Failed();
    if (!s.commit.Run())
        return Failed();
    // A committed round shows that the file works, so Rebuild may again try up to three times.
    m_rebuilds = 0;
    // What waited from an earlier round is checked again by this one.
    m_reads.clear();
    m_readAt = 0;
    // Reads are queued only after the rows they name are committed, so a failed round queues
    // nothing.
    QueueReads(reads);
    Q_EMIT Changed();
}

void CSearchWorker::Apply(const SearchItems& changed, const QStringList& removed) {
    if (!m_statements)
        return;
    Statements& s = *m_statements;
    if (!s.begin.Run())
        return Failed();
    QList<PendingRead> reads;
    for (const SearchItem& item : changed)
        if (!Store(item, &reads))
            return Failed();
    for (const QString& itemId : removed)
        if (!Remove(itemId))
            return Failed();
    // A few notes saved by the user are read at once; many go the way of the first indexing.
    const bool readNow = reads.size() <= 16;
    // Read inside the same transaction, so a saved note's new text becomes searchable with the
    // same commit that changes its row.
    if (readNow)
        for (const PendingRead& read : std::as_const(reads))
            if (!ReadNote(read))
                return Failed();
    if (!s.commit.Run())
        return Failed();
    if (!readNow)
        QueueReads(reads);
    Q_EMIT Changed();
}

// m_readQueued keeps at most one ReadPending queued. A call while one waits only lengthens the
// list and reports the new total.
void CSearchWorker::QueueReads(const QList<PendingRead>& reads) {
    m_reads.append(reads);
    // When nothing waits, no progress is reported.
    if (m_reads.size() == m_readAt)
        return;
    Q_EMIT ProgressChanged(int(m_readAt), int(m_reads.size()));
    if (!m_readQueued) {
        m_readQueued = true;
        // Queued rather than called, so the current call returns first and other queued calls can
        // run before the reading starts.
        QMetaObject::invokeMethod(this, &CSearchWorker::ReadPending, Qt::QueuedConnection);
    }
}

void CSearchWorker::ReadPending() {
    m_readQueued = false;
    // Once the thread is asked to stop, reading ends, and what is left stays unread.
    if (!m_statements || m_readAt >= m_reads.size() ||
        QThread::currentThread()->isInterruptionRequested())
        return;
    Statements& s = *m_statements;
    if (!s.begin.Run())
        return Failed();
    // Each batch is its own transaction. The timer is checked before each note, so a batch reads
    // at least one note, and a long note can run past kBatchMs.
    const QDeadlineTimer batch(kBatchMs);
    while (m_readAt < m_reads.size() && !batch.hasExpired()) {
        if (!ReadNote(m_reads[m_readAt]))
            return Failed();
        ++m_readAt;
    }
    if (!s.commit.Run())
        return Failed();
    const int total = int(m_reads.size());
    Q_EMIT ProgressChanged(int(m_readAt), total);
    Q_EMIT Changed();
    // Queued again while notes wait, which lets changes queued meanwhile run first. At the end the
    // list empties, so the next QueueReads counts from zero.
    if (m_readAt < m_reads.size()) {
        m_readQueued = true;
        QMetaObject::invokeMethod(this, &CSearchWorker::ReadPending, Qt::QueuedConnection);
    } else {
        m_reads.clear();
        m_readAt = 0;
    }
}
