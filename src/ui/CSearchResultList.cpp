/*
 * Shows search hits as list rows and turns keys, double-clicks and context-menu requests into
 * signals that carry the hit's item id. ShowHits stores each hit's id, excerpt and deleted flag
 * under the custom roles that CSearchHitDelegate reads. It also builds an accessible description
 * from the excerpt's plain text. Every signal identifies its row by the id in ItemIdRole. When the
 * list has no rows, paintEvent draws a placeholder over the empty viewport.
 */
#include "ui/CSearchResultList.h"

#include "navigator/WNavDS.h"
#include "ui/AmbrelIcons.h"
#include "ui/CSearchHitDelegate.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocumentFragment>

CSearchResultList::CSearchResultList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("SearchResults"));
    setAccessibleName(QStringLiteral("Search results"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view then sizes every row like the first, so the delegate's sizeHint must not vary from
    // row to row.
    setUniformItemSizes(true);
    setItemDelegate(new CSearchHitDelegate(this));
}

void CSearchResultList::ShowHits(const QList<SearchHit>& hits) {
    // Read before clear() removes the rows, so the same item can be made current again afterwards.
    const QString current = CurrentItemId();
    const WNavDS* model = WNavDS::Instance();
    clear();
    int currentRow = 0;
    for (const SearchHit& hit : hits) {
        auto* row = new QListWidgetItem(hit.title, this);
        row->setData(ItemIdRole, hit.itemId);
        row->setData(ExcerptRole, hit.excerpt);
        row->setData(DeletedRole, hit.deleted);
        row->setData(Qt::AccessibleTextRole, hit.title);
        // The excerpt is HTML, so screen readers get its plain text: for example, "<b>tax</b>
        // forms" becomes "tax forms".
        QString description = QTextDocumentFragment::fromHtml(hit.excerpt).toPlainText();
        if (hit.deleted)
            description = CSearchHitDelegate::DeletedText() + u' ' + description;
        row->setData(Qt::AccessibleDescriptionRole, description.trimmed());
        // A hit whose id the model does not know still gets a row, only without a picture.
        if (const NavListItemData* record = model->FindItem(hit.itemId))
            row->setIcon(AmbrelIcons::TreeImage(model->ImageIndexOf(record)));
        // The row just appended is the last one, so count() - 1 is its index.
        if (hit.itemId == current)
            currentRow = count() - 1;
    }
    // Row 0 becomes current when the earlier item is no longer among the hits; an empty list gets
    // no current row.
    if (count() > 0)
        setCurrentRow(currentRow);
}

QString CSearchResultList::ItemIdAt(int row) const {
    const QListWidgetItem* hit = item(row);
    return hit != nullptr ? hit->data(ItemIdRole).toString() : QString();
}

void CSearchResultList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // currentRow() is -1 when no row is current, so Enter on an empty list opens nothing.
        if (currentRow() >= 0)
            Q_EMIT OpenRequested(CurrentItemId());
        return;
    case Qt::Key_Escape:
        Q_EMIT Left();
        return;
    default:
        QListWidget::keyPressEvent(event);
    }
}

void CSearchResultList::mouseDoubleClickEvent(QMouseEvent* event) {
    // Other buttons, and double-clicks on blank space, keep the base class's behaviour.
    const QListWidgetItem* hit = itemAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || hit == nullptr) {
        QListWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    Q_EMIT OpenRequested(hit->data(ItemIdRole).toString());
}

void CSearchResultList::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    QListWidgetItem* hit = nullptr;
    QPoint at = event->globalPos();
    // A menu opened from the keyboard has no useful mouse position, so it is placed at the centre
    // of the current row.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        hit = currentItem();
        if (hit != nullptr)
            at = viewport()->mapToGlobal(visualItemRect(hit).center());
    } else {
        hit = itemAt(event->pos());
    }
    if (hit == nullptr)
        return;
    // Makes the row the menu acts on the visibly current one.
    setCurrentItem(hit);
    Q_EMIT MenuRequested(hit->data(ItemIdRole).toString(), at);
}

void CSearchResultList::paintEvent(QPaintEvent* event) {
    // The base class paints first, so the placeholder text is drawn over the cleared viewport.
    QListWidget::paintEvent(event);
    if (count() > 0)
        return;
    // An empty list would look like a search still under way.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(4, 8, -4, -4),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("No items found"));
}
