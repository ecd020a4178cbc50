// KXLawImagePatView: one background-pattern swatch of the memo sheet.
#pragma once

#include <QWidget>

namespace jurnith {

// Paints one swatch from its pattern number and selected flag, and a left press sends the swatch
// itself to the listener.
class KXLawImagePatView : public QWidget
{
    Q_OBJECT

public:
    explicit KXLawImagePatView(QWidget *parent = nullptr);

    qint64 patNumber() const { return patNumber_; }
    void setPatNumber(qint64 number) { patNumber_ = number; }
    bool selected() const { return selected_; }
    // Only stores the flag; the red frame changes at the next paint.
    void setSelected(bool selected) { selected_ = selected; }

    QSize sizeHint() const override { return { 28, 28 }; }

signals:
    void actionBackgroundPat(jurnith::KXLawImagePatView *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Outside 1 to 6, so it paints as pattern 1.
    qint64 patNumber_ = 0;
    bool selected_ = false;
};

} // namespace jurnith
