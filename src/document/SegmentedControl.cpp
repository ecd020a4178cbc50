// SegmentedControl: exclusive checkable buttons with a tag each and a "nothing selected" state.
#include "SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace jurnith {

SegmentedControl::SegmentedControl(QWidget *parent)
    : QWidget(parent)
    , group_(new QButtonGroup(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::buttonClicked, this, [this] { emit activated(); });
}

void SegmentedControl::addSegment(const QString &label, int tag)
{
    auto *button = new QToolButton(this);
    button->setText(label);
    button->setCheckable(true);
    button->setAutoRaise(false);
    group_->addButton(button, buttons_.size());
    layout()->addWidget(button);
    buttons_.append(button);
    tags_.append(tag);
}

int SegmentedControl::selectedSegment() const
{
    return group_->checkedId();
}

void SegmentedControl::setSelectedSegment(int index)
{
    if (index >= 0 && index < buttons_.size()) {
        buttons_[index]->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button go; lift the rule for the moment.
    if (QAbstractButton *checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

int SegmentedControl::tagForSegment(int index) const
{
    return tags_.value(index, -1);
}

int SegmentedControl::selectedTag() const
{
    return tagForSegment(selectedSegment());
}

} // namespace jurnith
