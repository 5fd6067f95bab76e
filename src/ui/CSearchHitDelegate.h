#pragma once

#include <QStyledItemDelegate>

// Paints one search hit: the picture and the title on the first line, and below it, in two
// lines at most, the excerpt with its bold words, after "In Deleted Items" for a deleted item.
class CSearchHitDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kExcerptLines = 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    static QString DeletedText() { return QStringLiteral("In Deleted Items"); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
