// RunPaintingDelegate: draws cells whose text is made of coloured runs, on one or more lines.
#include "panes/common/RunPaintingDelegate.h"

#include "panes/common/TextRuns.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace jurnith {

QString plainTextOfRuns(const TextRunList &runs)
{
    QString text;
    for (const TextRun &run : runs)
        text += run.text;
    return text;
}

void RunPaintingDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const QVariant value = index.data(TextRunsRole);
    if (!value.canConvert<TextRunList>()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem itemOption = option;
    initStyleOption(&itemOption, index);
    itemOption.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &itemOption, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QColor baseColor
        = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QTextDocument document;
    document.setDefaultFont(itemOption.font);
    document.setDocumentMargin(1);
    // A view without word wrap keeps each cell on one line, cut at the cell's edge, and in the
    // middle of its row: lines of fallback families differ in height from row to row.
    const bool wraps = itemOption.features & QStyleOptionViewItem::WrapText;
    if (wraps)
        document.setTextWidth(option.rect.width());
    QTextCursor cursor(&document);
    for (const TextRun &run : value.value<TextRunList>()) {
        QTextCharFormat format;
        format.setForeground(run.color.isValid() && !selected ? run.color : baseColor);
        // Line breaks of a run start a new block so the second line of a cell begins at the left.
        const QStringList lines = run.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                cursor.insertBlock();
            cursor.insertText(lines.at(i), format);
        }
    }
    painter->save();
    painter->translate(option.rect.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
    if (!wraps)
        painter->translate(0, std::max(0.0, (option.rect.height() - document.size().height()) / 2));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, baseColor);
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

} // namespace jurnith
