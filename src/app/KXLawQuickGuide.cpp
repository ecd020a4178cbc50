// The quick guide: the installed guide page with back and forward, and whether it opens at start.
#include "KXLawQuickGuide.h"

#include "GuidePages.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace jurnith {

// Shows the guide page in a web view inside its own top-level window, even when it has a parent.
// showQuickGuide sets the check box from the stored default and loads the page; both ways of
// closing pass through closeQuickguide, which stores the box again. A change to the box therefore
// takes effect on closing, not on the click itself.
KXLawQuickGuide::KXLawQuickGuide(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("quickguideWindow"));
    setWindowTitle(localized("QuickGuideMenuItem"));
    resize(720, 560);
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    quickguideBack_ = new QPushButton(localized("QuickGuideBack"), this);
    quickguideForward_ = new QPushButton(localized("QuickGuideForward"), this);
    buttons->addWidget(quickguideBack_);
    buttons->addWidget(quickguideForward_);
    buttons->addStretch();
    layout->addLayout(buttons);
    quickguideWeb_ = new QWebEngineView(this);
    layout->addWidget(quickguideWeb_, 1);
    auto *bottom = new QHBoxLayout;
    quickguideCheck_ = new QCheckBox(localized("QuickGuideAtStart"), this);
    auto *close = new QPushButton(localized("Close"), this);
    bottom->addWidget(quickguideCheck_);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(quickguideBack_, &QPushButton::clicked, this, &KXLawQuickGuide::backQuickguide);
    connect(quickguideForward_, &QPushButton::clicked, this, &KXLawQuickGuide::forwardQuickguide);
    connect(close, &QPushButton::clicked, this, &KXLawQuickGuide::closeQuickguide);
}

bool KXLawQuickGuide::showsAtStartup()
{
    return UserDefaults().boolean(QLatin1String(ShowAtStartKey), true);
}

void KXLawQuickGuide::showQuickGuide()
{
    quickguideCheck_->setChecked(showsAtStartup());
    // Loaded on every call, so a reopened guide starts at its first page again and not where the
    // user had browsed to.
    quickguideWeb_->load(GuidePages::quickGuide());
    show();
    raise();
    activateWindow();
}

// The window is hidden and not destroyed, so the same object can be shown again. The box is stored
// even if the user left it alone, which turns an absent default into an explicit one.
void KXLawQuickGuide::closeQuickguide()
{
    UserDefaults defaults;
    defaults.setBoolean(QLatin1String(ShowAtStartKey), quickguideCheck_->isChecked());
    defaults.synchronize();
    hide();
}

void KXLawQuickGuide::closeEvent(QCloseEvent *event)
{
    // The title bar's close keeps the box as the button does.
    closeQuickguide();
    event->accept();
}

void KXLawQuickGuide::backQuickguide()
{
    quickguideWeb_->back();
}

void KXLawQuickGuide::forwardQuickguide()
{
    quickguideWeb_->forward();
}

} // namespace jurnith
