// KXLawColorPatView: one marker-colour swatch; a click hands the swatch to its receiver.
#pragma once

#include <QColor>
#include <QWidget>

namespace jurnith {

class KXLawColorPatView : public QWidget
{
    Q_OBJECT

public:
    // The pattern of the swatch for all colours (the document's filter only).
    static constexpr qint64 AllColoursPattern = 100;

    explicit KXLawColorPatView(QWidget *parent = nullptr);

    qint64 patNumber() const { return patNumber_; }
    void setPatNumber(qint64 number);
    bool selected() const { return selected_; }
    // Changing the selection does not redraw by itself.
    void setSelected(bool selected) { selected_ = selected; }
    // The colour a pattern 1-6 stands for; invalid for any other pattern.
    static QColor patternColour(qint64 number);

    QSize sizeHint() const override { return { 22, 16 }; }

signals:
    void actionMarker(jurnith::KXLawColorPatView *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    qint64 patNumber_ = 0;
    bool selected_ = false;
};

} // namespace jurnith
