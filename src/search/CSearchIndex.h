#pragma once

#include "search/ISearchService.h"
#include "search/SearchItem.h"
#include "search/SqliteConnection.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

class CSearchWorker;

// The notebook's full-text index: a file of derived data, kept by a worker thread and asked
// on the user-interface thread through a read connection of its own, so that a query never
// waits for the worker. A missing, damaged or locked file is made again in the background.
class CSearchIndex final : public QObject, public ISearchService {
    Q_OBJECT
public:
    // Ranking costs a look-up per match: a query that matches more items than this (a word in
    // most notes) lists them by last access alone, which is where relevance would leave them
    // too, since a word that most notes hold weighs next to nothing.
    static constexpr int kMostRanked = 20000;

    // "search.sqlite" in the program's cache folder.
    static QString DefaultPath();

    // Notes are read from their files in notesFolder.
    CSearchIndex(const QString& path, const QString& notesFolder);
    // Stops the worker once the changes handed to it are written.
    ~CSearchIndex() override;

    // Where the whole notebook comes from when the index was made again.
    void SetSnapshotSource(std::function<SearchItems()> source);
    // Hands the worker the whole notebook, or what changed.
    void Synchronise(const SearchItems& items);
    void Apply(const SearchItems& changed, const QStringList& removed);

    QList<SearchHit> Find(const QString& query, bool includeDeleted, int limit) override;
    SearchProgress Progress() const override { return m_progress; }
    void SetChangeCallback(std::function<void()> callback) override;

private:
    struct Queries;

    void OnReady(bool fresh);
    void OnProgress(int indexed, int total);
    void OnSnapshotWanted();
    void Notify();
    // Adds the best matches of one expression to hits, skipping rows already there.
    bool Collect(const QString& expression, bool includeDeleted, int limit, QList<SearchHit>* hits,
                 QList<std::int64_t>* rows);
    bool Collect(SqliteStatement& statement, const QString& expression, bool includeDeleted,
                 int limit, QList<SearchHit>* hits, QList<std::int64_t>* rows);
    QString Excerpt(const QString& expression, std::int64_t rowId);

    QString m_path;
    QThread m_thread;
    CSearchWorker* m_worker;
    SqliteConnection m_read;
    std::unique_ptr<Queries> m_queries;
    SearchProgress m_progress;
    bool m_fresh = false;
    // How many notes the last whole notebook handed over held.
    int m_notes = 0;
    std::function<void()> m_callback;
    std::function<SearchItems()> m_snapshotSource;
};
