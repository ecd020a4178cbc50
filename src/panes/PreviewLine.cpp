// The preview of a result: the provision rows of a law and the coloured line each one shows.
#include "PreviewLine.h"

#include "app/AppGlobals.h"
#include "db/LawSql.h"
#include "db/LawTypes.h"
#include "platform/LawRecordKeys.h"

namespace jurnith {

// Builds the preview of a provision as coloured runs: title number, subtitle, then the head of the
// text. The record type sets the indent and colour of the first run: one oneSpace and blue for a
// supplement, two and a dark red for a part, otherwise no indent and black.
TextRunList previewLine(const QVariantMap &previewRow, const QString &oneSpace,
                        const std::function<QString(const QString &)> &convertMaru)
{
    QString indent;
    QColor color(Qt::black);
    const int recordType = previewRow.value(REC_TYPE).toInt();
    if (recordType == RecordType::Supplement) {
        indent = oneSpace;
        color = QColor(Qt::blue);
    } else if (recordType == RecordType::Part) {
        indent = oneSpace + oneSpace;
        color = gDarkRed.isValid() ? gDarkRed : QColor(Qt::darkRed);
    }
    TextRunList runs;
    const QString titleNo = previewRow.value(TITLE_NO).toString();
    // An indent without a title number still makes a run, so the line stays shifted.
    if (!indent.isEmpty() || !titleNo.isEmpty())
        runs.append({ indent + titleNo, color });
    const QString subTitle = previewRow.value(TITLE_SUB).toString();
    if (!subTitle.isEmpty()) {
        runs.append({ QStringLiteral(" ") + subTitle,
                      gDarkYellow.isValid() ? gDarkYellow : QColor(Qt::darkYellow) });
    }
    QString head = previewRow.value(TEXT_HEAD).toString();
    // The converter is called just for text with a hexadecimal character reference, and may be
    // absent.
    if (head.contains(QLatin1String("&#x")) && convertMaru)
        head = convertMaru(head);
    if (!head.isEmpty())
        runs.append({ QStringLiteral(" ") + head, QColor(Qt::black) });
    return runs;
}

QString previewSubTitle(const QString &subTitle)
{
    // " A\nB " becomes "AB": the line break goes without a space in its place.
    QString text = subTitle;
    text.remove(QLatin1Char('\n'));
    return text.trimmed();
}

} // namespace jurnith
