/*
 * Paints a search-hit row. The style draws only the background and selection. This code then draws
 * the icon, a bold elided title and, below it, the excerpt as rich text clipped to kExcerptLines
 * lines, with a deleted marker for deleted hits. sizeHint reserves exactly that height.
 */
#include "ui/CSearchHitDelegate.h"

#include "ui/CSearchResultList.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

namespace {

constexpr int kMargin = 4;
constexpr int kIconSize = 16;

// For a deleted hit, excerpt "x" becomes the italic deleted text, " · ", then "x"; with no
// excerpt, only the italic text remains, without the separator.
QString ExcerptHtml(const QModelIndex& index) {
    QString html = index.data(CSearchResultList::ExcerptRole).toString();
    if (index.data(CSearchResultList::DeletedRole).toBool())
        html = QStringLiteral("<i>%1</i>%2%3")
                   .arg(CSearchHitDelegate::DeletedText(),
                        html.isEmpty() ? QString() : QStringLiteral(" \u00b7 "), html);
    return html;
}

} // namespace

void CSearchHitDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    QStyle* style = base.widget != nullptr ? base.widget->style() : QApplication::style();
    // The row's background and focus as the style draws them, the content drawn here.
    base.text.clear();
    base.icon = QIcon();
    // The selected row stands out by itself; the style's focus frame would hug an empty text.
    base.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
    const QRect inner = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int lineHeight = option.fontMetrics.height();

    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    // Centres the 16-pixel icon on the title line: with a 20-pixel line, it sits 2 pixels down.
    const QRect iconRect(inner.left(), inner.top() + (lineHeight - kIconSize) / 2, kIconSize,
                         kIconSize);
    icon.paint(painter, iconRect);

    // The text starts a margin right of the icon: with inner.left() at L, textLeft is L+16+4.
    const int textLeft = iconRect.right() + 1 + kMargin;
    const QRect titleRect(textLeft, inner.top(), inner.right() - textLeft + 1, lineHeight);
    QFont titleFont = option.font;
    titleFont.setBold(true);
    painter->save();
    painter->setFont(titleFont);
    painter->setPen(option.palette.color(textRole));
    const QString title = index.data(Qt::DisplayRole).toString();
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, titleRect.width()));
    painter->restore();

    const QString html = ExcerptHtml(index);
    if (html.isEmpty())
        return;
    QTextDocument excerpt;
    excerpt.setDefaultFont(option.font);
    excerpt.setDocumentMargin(0);
    excerpt.setHtml(html);
    excerpt.setTextWidth(titleRect.width());
    const QRect excerptRect(textLeft, titleRect.bottom() + 1, titleRect.width(),
                            lineHeight * kExcerptLines);
    painter->save();
    painter->translate(excerptRect.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    const QPalette::ColorRole dimRole =
        selected ? QPalette::HighlightedText : QPalette::PlaceholderText;
    // Selected rows use the highlighted-text colour and other rows the dimmer placeholder colour,
    // set through the layout's palette.
    context.palette.setColor(QPalette::Text, option.palette.color(dimRole));
    // Clipping to kExcerptLines lines keeps a long excerpt from spilling into the next row.
    context.clip = QRectF(0, 0, excerptRect.width(), excerptRect.height());
    painter->setClipRect(context.clip);
    excerpt.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize CSearchHitDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const int lineHeight = option.fontMetrics.height();
    // One title line, kExcerptLines excerpt lines and top and bottom margins: with 15-pixel lines
    // and kExcerptLines of 2, that is 15*3+8 = 53.
    return QSize(option.rect.width(), lineHeight * (1 + kExcerptLines) + 2 * kMargin);
}
