// SavedLawTab: the page of a reopened law tab until the tab is first selected.
#pragma once

#include <QWidget>

#include <cstdint>

namespace jurnith {

// Stands in the tab bar for a law tab of the saved state, so that the window shows without
// building every saved law's page; the window puts the law viewer in its place when the tab is
// first selected.
class SavedLawTab : public QWidget
{
    Q_OBJECT

public:
    explicit SavedLawTab(std::int64_t horeID, QWidget *parent = nullptr)
        : QWidget(parent)
        , horeID_(horeID)
    {
    }

    std::int64_t horeID() const { return horeID_; }

private:
    std::int64_t horeID_;
};

} // namespace jurnith
