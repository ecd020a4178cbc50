// make-app-icon: draws the application icon (an open book of law under a seal) at the sizes of the
// desktop's icon theme, as PNG files, and writes the same drawing as an SVG file.
//   make-app-icon OUTPUT_FOLDER ICON_NAME
// writes OUTPUT_FOLDER/hicolor/<n>x<n>/apps/ICON_NAME.png and hicolor/scalable/apps/ICON_NAME.svg.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>

namespace {

// The drawing on a 256-unit square; both renderers read these figures.
constexpr QColor background(0x1f, 0x3a, 0x5f);
// Fills both pages and also outlines the seal, so the seal stands out from the page and the
// background alike.
constexpr QColor page(0xfb, 0xf6, 0xe9);
constexpr QColor line(0x9a, 0xa7, 0xb8);
constexpr QColor seal(0xc8, 0x41, 0x2f);
constexpr double corner = 44;
// Corners run from the top of the spine around the outer edge to its foot. Both pages share the
// spine at x = 128 and mirror each other, with outer edges at 128 - 88 = 40 and 128 + 88 = 216.
const QPolygonF leftPage({ { 128, 78 }, { 40, 62 }, { 40, 190 }, { 128, 206 } });
const QPolygonF rightPage({ { 128, 78 }, { 216, 62 }, { 216, 190 }, { 128, 206 } });
constexpr int textLines = 6;
// With radius 34 and half of its 6-unit outline the seal reaches x = 227 and y = 231, inside the
// background square that ends at 248.
constexpr QPointF sealCentre(190, 194);
constexpr double sealRadius = 34;

// The text lines of one page, from the spine outwards, as start and end points.
QList<QLineF> pageLines(bool left)
{
    QList<QLineF> lines;
    for (int i = 0; i < textLines; ++i) {
        const double y = 92 + i * 17;
        const double outer = left ? 54 : 202;
        const double rise = 14.0 * (128 - outer) / 88; // pages slope up towards their edge
        lines.append(QLineF(QPointF(left ? 118 : 138, y), QPointF(outer, y - rise)));
    }
    return lines;
}

// Shapes are painted back to front, each covering what lies below. svg() repeats this order and
// the same literal widths and positions, so a change to one has to be made in the other.
void paint(QPainter &painter, int size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in the 256-unit square: at size 64 the factor is 0.25 and a
    // 4-unit pen draws one pixel wide.
    painter.scale(size / 256.0, size / 256.0);
    // Without a pen the background and pages get no outline, matching the SVG shapes that have no
    // stroke.
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(8, 8, 240, 240), corner, corner);
    painter.setBrush(page);
    painter.drawPolygon(leftPage);
    painter.drawPolygon(rightPage);
    // A 5-unit line is about 0.6 pixels wide at size 32 and under half a pixel at 24.
    if (size >= 32) { // lines of text blur into grey below that
        painter.setPen(QPen(line, 5, Qt::SolidLine, Qt::RoundCap));
        for (bool left : { true, false })
            for (const QLineF &text : pageLines(left))
                painter.drawLine(text);
    }
    painter.setPen(QPen(background, 4));
    painter.drawLine(QPointF(128, 80), QPointF(128, 204));
    painter.setPen(QPen(page, 6));
    painter.setBrush(seal);
    painter.drawEllipse(sealCentre, sealRadius, sealRadius);
    painter.setPen(QPen(page, 4));
    // The inner ring is an outline alone; the seal's brush is still set and has to be switched
    // off.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(sealCentre, sealRadius - 11, sealRadius - 11);
}

// The left page becomes "128,78 40,62 40,190 128,206"; trimming drops the space after the last
// point. The fill is fixed to the page colour.
QString svgPolygon(const QPolygonF &polygon)
{
    QString points;
    for (const QPointF &point : polygon)
        points += QStringLiteral("%1,%2 ").arg(point.x()).arg(point.y());
    return QStringLiteral("<polygon points=\"%1\" fill=\"%2\"/>\n")
        .arg(points.trimmed(), page.name());
}

QString svg()
{
    QString text;
    QTextStream out(&text);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n"
        << QStringLiteral("<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"%1\" "
                          "fill=\"%2\"/>\n")
               .arg(corner)
               .arg(background.name())
        << svgPolygon(leftPage) << svgPolygon(rightPage);
    // The text lines are written regardless of size, since the SVG has no fixed pixel size to
    // test.
    for (bool left : { true, false })
        for (const QLineF &text : pageLines(left))
            out << QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" "
                                  "stroke-width=\"5\" stroke-linecap=\"round\"/>\n")
                       .arg(text.x1())
                       .arg(text.y1())
                       .arg(text.x2())
                       .arg(text.y2())
                       .arg(line.name());
    out << QStringLiteral("<line x1=\"128\" y1=\"80\" x2=\"128\" y2=\"204\" stroke=\"%1\" "
                          "stroke-width=\"4\"/>\n")
               .arg(background.name())
        << QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\" stroke=\"%5\" "
                          "stroke-width=\"6\"/>\n")
               .arg(sealCentre.x())
               .arg(sealCentre.y())
               .arg(sealRadius)
               .arg(seal.name(), page.name())
        << QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"none\" stroke=\"%4\" "
                          "stroke-width=\"4\"/>\n")
               .arg(sealCentre.x())
               .arg(sealCentre.y())
               .arg(sealRadius - 11)
               .arg(page.name())
        << "</svg>\n";
    return text;
}

// True means the file was opened, took all bytes and was flushed. Writes are buffered, so a full
// disk may show up only at the flush. A folder that could not be made shows up as a failed open.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    // Exit code 2 stands for wrong usage and 1 for a file that could not be written.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-app-icon OUTPUT_FOLDER ICON_NAME\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256, 512 }) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; clearing it keeps the area outside the rounded
        // corners transparent.
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is saved, so drawing is complete and the
            // image is no longer in use.
            QPainter painter(&image);
            paint(painter, size);
        }
        // Both %1 take the same number, so 48 gives "48x48/apps/". The name is appended after
        // arg(), so a percent sign in it is left alone.
        const QString path
            = root + QStringLiteral("%1x%1/apps/").arg(size) + name + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(path).path());
        // The first failure ends the run; icons already written stay in place.
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "make-app-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString svgPath = root + QStringLiteral("scalable/apps/") + name + QStringLiteral(".svg");
    if (!writeFile(svgPath, svg().toUtf8())) {
        std::fprintf(stderr, "make-app-icon: cannot write %s\n", qPrintable(svgPath));
        return 1;
    }
    return 0;
}
