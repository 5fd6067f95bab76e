#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class CSearchField;
class CSearchResultList;
class ISearchService;
class QLabel;
class QStackedWidget;
class WNavigatorTree;

// Runs the window's search: the field's queries go to the search service, its hits to the
// result list, which then stands in for the tree. Every action on a hit selects the item in
// the data source and runs what the tree runs for it, so nothing goes around the data source.
// The tree's selection and expansion from before the search come back with the empty field,
// unless the user asked to see a hit in the tree.
class CNavigatorSearch final : public QObject {
    Q_OBJECT
public:
    // The most hits the list shows.
    static constexpr int kHitLimit = 100;

    CNavigatorSearch(CSearchField* field, QLabel* progress, CSearchResultList* results,
                     QStackedWidget* pages, WNavigatorTree* tree);
    ~CNavigatorSearch() override;

    // Null: no search, and the field is hidden. The service must outlive this object or be
    // replaced before it goes.
    void SetService(ISearchService* service);
    bool ShowsResults() const;

    void Open(const QString& itemId);
    void ShowInTree(const QString& itemId);
    void ShowMenu(const QString& itemId, const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tree as the user left it for the search.
    struct TreeState {
        QString selectedId;
        // The folders that selecting an item opens: those above the selection the user had
        // closed, and those that selecting the hits opened.
        QSet<QString> closed;
        // A hit was selected in the data source since.
        bool touched = false;
    };

    void RunQuery(const QString& query);
    void OnServiceChanged();
    void ShowProgress();
    void ShowTree(bool restore);
    void SelectHit(const QString& itemId);
    void LeaveToTree();

    QPointer<CSearchField> m_field;
    QPointer<QLabel> m_progress;
    QPointer<CSearchResultList> m_results;
    QPointer<QStackedWidget> m_pages;
    QPointer<WNavigatorTree> m_tree;
    ISearchService* m_service = nullptr;
    QString m_query;
    std::optional<TreeState> m_treeState;
};
