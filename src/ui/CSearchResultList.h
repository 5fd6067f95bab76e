#pragma once

#include "search/ISearchService.h"

#include <QListWidget>

// The flat list of search hits that stands in for the tree while the field holds a query:
// each row the item's picture and title, and under the title the excerpt with the matching
// words in bold.
class CSearchResultList final : public QListWidget {
    Q_OBJECT
public:
    // Where a row keeps what the delegate paints besides the title and the picture.
    enum Role { ItemIdRole = Qt::UserRole, ExcerptRole, DeletedRole };

    explicit CSearchResultList(QWidget* parent = nullptr);

    // Replaces the rows, keeping the current row on the same item where it is still found.
    void ShowHits(const QList<SearchHit>& hits);
    QString ItemIdAt(int row) const;
    QString CurrentItemId() const { return ItemIdAt(currentRow()); }

Q_SIGNALS:
    void OpenRequested(const QString& itemId);
    void MenuRequested(const QString& itemId, const QPoint& globalPos);
    // Escape: the user leaves the results.
    void Left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
