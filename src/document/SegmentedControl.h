// SegmentedControl: exclusive checkable buttons with a tag each and a "nothing selected" state.
#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace jurnith {

class SegmentedControl : public QWidget
{
    Q_OBJECT

public:
    explicit SegmentedControl(QWidget *parent = nullptr);

    // Appends a segment with its label and tag.
    void addSegment(const QString &label, int tag);
    int segmentCount() const { return buttons_.size(); }
    // The selected segment's index, -1 when none is selected.
    int selectedSegment() const;
    // Selects a segment; -1 or an index the control does not have leaves none selected.
    void setSelectedSegment(int index);
    int tagForSegment(int index) const;
    // The tag of the selected segment, -1 when none is selected.
    int selectedTag() const;
    QAbstractButton *button(int index) const { return buttons_.value(index); }

signals:
    // The user chose a segment (not sent for setSelectedSegment).
    void activated();

private:
    QButtonGroup *group_;
    QList<QAbstractButton *> buttons_;
    QList<int> tags_;
};

} // namespace jurnith
