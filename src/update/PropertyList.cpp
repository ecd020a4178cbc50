// XML property lists, read with a streaming reader so that depth and size stay bounded.
#include "PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace jurnith {

namespace {

// Converts between XML property lists and QVariant trees, in memory and on disk. Reader goes
// through the XML once: document() checks the frame, element() turns one element into a value, and
// dictionary() and array() call element() again one level deeper. They depend on the stream's
// position: each value starts on its start tag and, on success, ends on its end tag. A failure is
// kept in error and passed up as an empty optional. Writing recurses in the same way through
// writeValue(), under the same depth limit, and stops at a type that has no XML form.
class Reader
{
public:
    explicit Reader(const QByteArray &text)
        : xml_(text)
    {
    }

    std::optional<QVariant> document()
    {
        // The body returns on every path, so it runs at most once; the condition only asks whether
        // there is a root element.
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("plist"))
                return failed(QStringLiteral("not a property list"));
            if (!xml_.readNextStartElement())
                return failed(QStringLiteral("an empty property list"));
            std::optional<QVariant> value = element(0);
            if (!value)
                return value;
            // Only white space and comments may follow the one value, inside <plist> and after it.
            while (!xml_.atEnd()) {
                switch (xml_.readNext()) {
                case QXmlStreamReader::StartElement:
                    return failed(QStringLiteral("a second value in the property list"));
                case QXmlStreamReader::Characters:
                    if (!xml_.isWhitespace())
                        return failed(QStringLiteral("text after the value"));
                    break;
                default:
                    break;
                }
            }
            // A tag left open or text cut off after the value shows up only once the reader has
            // gone on to the end, so the value is not handed out before this test.
            if (xml_.hasError())
                return failed(xml_.errorString());
            return value;
        }
        return failed(xml_.hasError() ? xml_.errorString() : QStringLiteral("not a property list"));
    }

    QString error;

private:
    std::optional<QVariant> failed(const QString &reason)
    {
        // The first reason wins: the innermost failure is reported before its callers return, and
        // a later one must not replace it.
        if (error.isEmpty())
            error = reason;
        return std::nullopt;
    }

    // The value of the element the reader stands on; leaves the reader on its end.
    std::optional<QVariant> element(int depth)
    {
        // Each level of nesting is a level of recursion, so this bounds the stack. The outermost
        // value has depth 0 and depth 32 still passes, which allows 33 levels.
        if (depth > PropertyList::MaxDepth)
            return failed(QStringLiteral("nested too deep"));
        // Counts dictionaries and arrays as well as plain values, over the whole document; keys
        // are not counted.
        if (++values_ > PropertyList::MaxValues)
            return failed(QStringLiteral("too many values"));
        const QStringView name = xml_.name();
        if (name == QLatin1String("dict"))
            return dictionary(depth);
        if (name == QLatin1String("array"))
            return array(depth);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            // Worked out before the reader moves on, since name is a view into the reader's data.
            const bool value = name == QLatin1String("true");
            xml_.skipCurrentElement();
            return QVariant(value);
        }
        // A copy, because reading the text below advances the reader and the view may not outlive
        // that.
        const QString kind = name.toString();
        // A child element inside a plain value is an error, so "<string>a<b/></string>" fails here
        // instead of losing its child.
        const QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError())
            return failed(xml_.errorString());
        if (kind == QLatin1String("string"))
            return QVariant(text);
        if (kind == QLatin1String("integer")) {
            bool ok = false;
            // Empty text, a fraction or a number outside 64 signed bits clears ok;
            // 9223372036854775808 is one too large.
            const qint64 value = text.trimmed().toLongLong(&ok);
            return ok ? std::optional<QVariant>(QVariant(value))
                      : failed(QStringLiteral("a bad integer"));
        }
        if (kind == QLatin1String("real")) {
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            return ok ? std::optional<QVariant>(QVariant(value))
                      : failed(QStringLiteral("a bad real"));
        }
        if (kind == QLatin1String("date")) {
            const QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            return value.isValid() ? std::optional<QVariant>(QVariant(value.toUTC()))
                                   : failed(QStringLiteral("a bad date"));
        }
        if (kind == QLatin1String("data")) {
            // The decoder aborts on anything outside its alphabet, so the white space of wrapped
            // lines goes first: "QUJD", a line break and "REVG" become "QUJDREVG", which decodes
            // to "ABCDEF".
            const auto decoded = QByteArray::fromBase64Encoding(
                text.toLatin1().simplified().replace(' ', QByteArray()),
                QByteArray::AbortOnBase64DecodingErrors);
            return decoded ? std::optional<QVariant>(QVariant(*decoded))
                           : failed(QStringLiteral("bad data"));
        }
        return failed(QStringLiteral("an unknown element <%1>").arg(kind));
    }

    std::optional<QVariant> dictionary(int depth)
    {
        QVariantMap map;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("key"))
                return failed(QStringLiteral("a dictionary value without its key"));
            const QString key = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (xml_.hasError())
                return failed(xml_.errorString());
            if (!xml_.readNextStartElement())
                return failed(QStringLiteral("a key without its value"));
            std::optional<QVariant> value = element(depth + 1);
            if (!value)
                return value;
            // A repeated key keeps its last value. The map sorts by key, so the order of the file
            // is not preserved.
            map.insert(key, *value);
        }
        // readNextStartElement() answers false at the end tag and also on an error; without this
        // test, a dictionary cut short would pass as complete.
        if (xml_.hasError())
            return failed(xml_.errorString());
        return QVariant(map);
    }

    std::optional<QVariant> array(int depth)
    {
        QVariantList list;
        while (xml_.readNextStartElement()) {
            std::optional<QVariant> value = element(depth + 1);
            if (!value)
                return value;
            list.append(*value);
        }
        // As in a dictionary, the loop also ends on an error, which must not pass for the end of
        // the array.
        if (xml_.hasError())
            return failed(xml_.errorString());
        return QVariant(list);
    }

    QXmlStreamReader xml_;
    qsizetype values_ = 0;
};

// A text element whose carriage returns survive: a reader turns a raw CR into LF, so each one is
// written as a character reference.
void writeText(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeStartElement(name);
    // Each gap between two parts stands for one CR. "a", CR, LF, "b" splits into "a" and LF "b",
    // and is written as a, &#13;, LF, b.
    const QStringList lines = text.split(u'\r');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        if (!lines.at(i).isEmpty())
            xml.writeCharacters(lines.at(i));
    }
    xml.writeEndElement();
}

// On false the elements begun so far stay open in the stream; serialize() then drops the whole
// text.
bool writeValue(QXmlStreamWriter &xml, const QVariant &value, int depth)
{
    if (depth > PropertyList::MaxDepth)
        return false;
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        xml.writeStartElement(QStringLiteral("dict"));
        const QVariantMap map = value.toMap();
        // The map runs in key order, so equal dictionaries give equal text.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writeText(xml, QStringLiteral("key"), it.key());
            if (!writeValue(xml, it.value(), depth + 1))
                return false;
        }
        xml.writeEndElement();
        return true;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        xml.writeStartElement(QStringLiteral("array"));
        for (const QVariant &item : value.toList()) {
            if (!writeValue(xml, item, depth + 1))
                return false;
        }
        xml.writeEndElement();
        return true;
    }
    case QMetaType::QString:
        writeText(xml, QStringLiteral("string"), value.toString());
        return true;
    case QMetaType::Bool:
        xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
        return true;
    case QMetaType::Double:
        // Seventeen significant digits bring back the exact double on reading; 0.1 is written as
        // 0.10000000000000001.
        xml.writeTextElement(QStringLiteral("real"), QString::number(value.toDouble(), 'g', 17));
        return true;
    case QMetaType::QDateTime:
        // Converted to UTC first, so that the text carries a Z and names the same instant in any
        // time zone. This format drops fractions of a second.
        xml.writeTextElement(QStringLiteral("date"),
                             value.toDateTime().toUTC().toString(Qt::ISODate));
        return true;
    case QMetaType::QByteArray:
        xml.writeTextElement(QStringLiteral("data"),
                             QString::fromLatin1(value.toByteArray().toBase64()));
        return true;
    // An invalid QVariant also ends here, so one empty value inside a list makes the whole list
    // fail.
    default:
        return false;
    }
}

} // namespace

std::optional<QVariant> PropertyList::parse(const QByteArray &text, QString *error)
{
    if (text.size() > MaxBytes) {
        if (error)
            *error = QStringLiteral("larger than %1 bytes").arg(MaxBytes);
        return std::nullopt;
    }
    Reader reader(text);
    std::optional<QVariant> value = reader.document();
    // Cleared on success, so a caller can reuse one string for several calls.
    if (error)
        *error = value ? QString() : reader.error;
    return value;
}

std::optional<QVariant> PropertyList::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // Tested before readAll(), so that a huge file is not loaded first; parse() then checks the
    // bytes actually read.
    if (file.size() > MaxBytes) {
        if (error)
            *error = QStringLiteral("larger than %1 bytes").arg(MaxBytes);
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

std::optional<QByteArray> PropertyList::serialize(const QVariant &value)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    // A negative indent means tabs, here one for each level.
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    if (!writeValue(xml, value, 0))
        return std::nullopt;
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

bool PropertyList::write(const QString &path, const QVariant &value)
{
    // The whole text is made before the file is opened, so a value that cannot be written leaves
    // the existing file alone.
    const std::optional<QByteArray> text = serialize(value);
    if (!text)
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(*text) == text->size() && file.commit();
}

} // namespace jurnith
