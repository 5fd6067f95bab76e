/*
 * Keeps a full-text SQLite index of the notebook and answers searches from it. A CSearchWorker on
 * its own low-priority thread does the writing and is reached only through queued calls; its
 * signals come back to this thread as progress and change notices for the callback. Find runs on
 * the calling thread over a separate read-only connection whose statements are remade each time
 * the worker reports Ready. Until then, Find returns nothing.
 */
#include "search/CSearchIndex.h"

#include "platform/AppFolders.h"
#include "search/CSearchWorker.h"
#include "search/SearchQuery.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

// Marks snippet() puts around matches: control characters never stay in indexed text.
constexpr QChar kMatchStart(u'\x01');
// The excerpt statement emits these same characters as char(1) and char(2), so Excerpt can find
// them.
constexpr QChar kMatchEnd(u'\x02');

// A true ?2 includes deleted items; equal ranks go to the item accessed last, and ?3 caps the
// rows.
constexpr const char* kRanked =
    "SELECT items.rowid, items.id, items.title, items.deleted FROM text JOIN items ON "
    "items.rowid = text.rowid WHERE text MATCH ?1 AND (?2 OR items.deleted = 0) "
    "ORDER BY text.rank, items.accessed DESC LIMIT ?3";

} // namespace

struct CSearchIndex::Queries {
    // The count statement stops after ?2 matching rows, so deciding whether an expression is
    // common reads no more rows than that.
    explicit Queries(const SqliteConnection& db)
        : ranked(db.Prepare(kRanked)),
          count(db.Prepare("SELECT count(*) FROM (SELECT rowid FROM text WHERE text MATCH ?1 "
                           "LIMIT ?2)")),
          recent(db.Prepare("SELECT rowid, id, title, deleted FROM items WHERE ?1 OR deleted = 0 "
                            "ORDER BY accessed DESC")),
          matches(db.Prepare("SELECT rowid FROM text WHERE text MATCH ?1")),
          excerpt(db.Prepare("SELECT snippet(text, 1, char(1), char(2), '…', 16) FROM text "
                             "WHERE text MATCH ?1 AND rowid = ?2")) {}
    SqliteStatement ranked;
    SqliteStatement count;
    SqliteStatement recent;
    SqliteStatement matches;
    SqliteStatement excerpt;
};

QString CSearchIndex::DefaultPath() {
    return Platform::ApplicationCacheFolder() + QStringLiteral("/search.sqlite");
}

CSearchIndex::CSearchIndex(const QString& path, const QString& notesFolder)
    : m_path(path), m_worker(new CSearchWorker(path, notesFolder)) {
    // SearchItems crosses threads in queued calls, which needs the type registered.
    qRegisterMetaType<SearchItems>();
    m_thread.setObjectName(QStringLiteral("search index"));
    // Open is queued so that it runs on the worker's thread once that thread's loop is running.
    m_worker->moveToThread(&m_thread);
    connect(m_worker, &CSearchWorker::Ready, this, &CSearchIndex::OnReady);
    connect(m_worker, &CSearchWorker::ProgressChanged, this, &CSearchIndex::OnProgress);
    connect(m_worker, &CSearchWorker::SnapshotWanted, this, &CSearchIndex::OnSnapshotWanted);
    connect(m_worker, &CSearchWorker::Changed, this, &CSearchIndex::Notify);
    m_thread.start(QThread::LowPriority);
    QMetaObject::invokeMethod(m_worker, &CSearchWorker::Open, Qt::QueuedConnection);
}

CSearchIndex::~CSearchIndex() {
    // Changes handed over before are written; notes still to be read wait for the next start.
    m_thread.requestInterruption();
    // Queued behind the calls already handed over, quit runs only after they finish, so earlier
    // changes are written before the thread stops.
    QMetaObject::invokeMethod(m_worker, [] { QThread::currentThread()->quit(); });
    m_thread.wait();
    delete m_worker;
    // The statements are finalised here, before any member, the connection included, is destroyed.
    m_queries.reset();
}

void CSearchIndex::SetSnapshotSource(std::function<SearchItems()> source) {
    m_snapshotSource = std::move(source);
}

void CSearchIndex::Synchronise(const SearchItems& items) {
    // The note count is the progress total; a file still being built shows 0 of it at once.
    m_notes = 0;
    for (const SearchItem& item : items)
        m_notes += item.IsNote() ? 1 : 0;
    if (m_fresh)
        OnProgress(0, m_notes);
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, items] { worker->Synchronise(items); });
}

void CSearchIndex::Apply(const SearchItems& changed, const QStringList& removed) {
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, changed, removed] { worker->Apply(changed, removed); });
}

void CSearchIndex::SetChangeCallback(std::function<void()> callback) {
    m_callback = std::move(callback);
}

void CSearchIndex::OnReady(bool fresh) {
    // Statements go before the connection they were prepared on. If opening fails, m_queries stays
    // empty and Find returns no hits.
    m_queries.reset();
    m_read.Close();
    m_fresh = fresh;
    if (!m_read.Open(m_path))
        return;
    // This connection only reads, and never waits for the worker's writes.
    m_read.Execute("PRAGMA query_only = 1");
    m_queries = std::make_unique<Queries>(m_read);
    // The notebook may have been handed over before the file turned out to be new.
    if (fresh && m_notes > 0)
        OnProgress(0, m_notes);
    else
        Notify();
}

void CSearchIndex::OnProgress(int indexed, int total) {
    m_progress = {indexed, total};
    // Once progress is no longer busy the file is built, so a later Synchronise no longer reports
    // it as starting.
    if (!m_progress.Busy())
        m_fresh = false;
    Notify();
}

void CSearchIndex::OnSnapshotWanted() {
    if (m_snapshotSource)
        Synchronise(m_snapshotSource());
}

void CSearchIndex::Notify() {
    if (m_callback)
        m_callback();
}

QList<SearchHit> CSearchIndex::Find(const QString& query, bool includeDeleted, int limit) {
    const SearchQuery words(query);
    QList<SearchHit> hits;
    // Empty words, a limit of zero or less, or no read connection yet all give no hits.
    if (words.IsEmpty() || limit <= 0 || !m_queries || !m_queries->ranked.IsValid())
        return hits;
    // Holds each hit's row in the same order as the hits, so rows[i] belongs to hits[i]. The
    // second pass runs only if the first did not fail.
    QList<std::int64_t> rows;
    // Title matches first, then the rest; each ranked by relevance, then by last access.
    if (Collect(words.TitleExpression(), includeDeleted, limit, &hits, &rows))
        Collect(words.Expression(), includeDeleted, limit, &hits, &rows);
    for (qsizetype i = 0; i < hits.size(); ++i)
        hits[i].excerpt = Excerpt(words.Expression(), rows[i]);
    return hits;
}

bool CSearchIndex::Collect(const QString& expression, bool includeDeleted, int limit,
                           QList<SearchHit>* hits, QList<std::int64_t>* rows) {
    SqliteStatement& count = m_queries->count;
    count.Bind(1, expression).Bind(2, std::int64_t(kMostRanked + 1));
    // More than kMostRanked matches makes an expression common. Ranking them all is then skipped,
    // and matches are taken by last access, newest first.
    const bool common = count.Step() && count.Integer(0) > kMostRanked;
    count.Reset();
    if (!common)
        return Collect(m_queries->ranked, expression, includeDeleted, limit, hits, rows);

    // Every match, unranked, then the items from the last used on until enough are found.
    SqliteStatement& matches = m_queries->matches;
    // Row numbers are dense: one flag per row is cheaper than a set of many thousand.
    std::vector<bool> matching;
    matches.Bind(1, expression);
    while (matches.Step()) {
        const auto rowId = std::size_t(std::max<std::int64_t>(matches.Integer(0), 0));
        // Grows with headroom: a first row of 5000 gives a size of 5000 + 2500 + 1024 = 8524.
        if (rowId >= matching.size())
            matching.resize(rowId + rowId / 2 + 1024);
        matching[rowId] = true;
    }
    matches.Reset();
    SqliteStatement& recent = m_queries->recent;
    recent.Bind(1, std::int64_t(includeDeleted ? 1 : 0));
    while (hits->size() < limit && recent.Step()) {
        // Rows outside the flags, rows not matching, and rows the title pass already took are
        // skipped.
        const std::int64_t rowId = recent.Integer(0);
        if (rowId < 0 || std::size_t(rowId) >= matching.size() || !matching[std::size_t(rowId)] ||
            rows->contains(rowId))
            continue;
        rows->append(rowId);
        hits->append({recent.Text(1), recent.Text(2), QString(), recent.Integer(3) != 0});
    }
    // Still being on a row means the limit ended the walk, which is not a failure.
    const bool ok = recent.Done() || recent.Result() == SQLITE_ROW;
    recent.Reset();
    return ok;
}

bool CSearchIndex::Collect(SqliteStatement& statement, const QString& expression,
                           bool includeDeleted, int limit, QList<SearchHit>* hits,
                           QList<std::int64_t>* rows) {
    // Rows already taken are skipped, so the limit is raised by the hits already held. With a
    // limit of 20 and 5 title hits, 25 rows are asked for.
    statement.Bind(1, expression)
        .Bind(2, std::int64_t(includeDeleted ? 1 : 0))
        .Bind(3, std::int64_t(limit + hits->size()));
    while (hits->size() < limit && statement.Step()) {
        const std::int64_t rowId = statement.Integer(0);
        if (rows->contains(rowId))
            continue;
        rows->append(rowId);
        hits->append({statement.Text(1), statement.Text(2), QString(), statement.Integer(3) != 0});
    }
    const bool ok = statement.Done() || statement.Result() == SQLITE_ROW;
    // A damaged or foreign file makes the worker rebuild the index on its own thread.
    if (!ok && (m_read.ErrorCode() == SQLITE_CORRUPT || m_read.ErrorCode() == SQLITE_NOTADB))
        QMetaObject::invokeMethod(m_worker, &CSearchWorker::Rebuild, Qt::QueuedConnection);
    statement.Reset();
    return ok;
}

QString CSearchIndex::Excerpt(const QString& expression, std::int64_t rowId) {
    SqliteStatement& statement = m_queries->excerpt;
    statement.Bind(1, expression).Bind(2, rowId);
    const QString excerpt = statement.Step() ? statement.Text(0).simplified() : QString();
    statement.Reset();
    // A snippet with no marked match gives the hit no excerpt.
    if (!excerpt.contains(kMatchStart))
        return {};
    // Escaping comes first so the text's own markup stays text; the control markers pass through
    // it unchanged and then become bold tags.
    return excerpt.toHtmlEscaped()
        .replace(kMatchStart, QStringLiteral("<b>"))
        .replace(kMatchEnd, QStringLiteral("</b>"));
}
