// The quick guide: the installed guide page with back and forward, and whether it opens at start.
#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;
class QWebEngineView;

namespace jurnith {

class KXLawQuickGuide : public QWidget
{
    Q_OBJECT

public:
    // The user default that decides whether the guide opens at start-up (absent: it does).
    static constexpr const char *ShowAtStartKey = "QuickGuideR";

    explicit KXLawQuickGuide(QWidget *parent = nullptr);

    static bool showsAtStartup();

    QWebEngineView *quickguideWeb() const { return quickguideWeb_; }
    QCheckBox *quickguideCheck() const { return quickguideCheck_; }
    QPushButton *quickguideBack() const { return quickguideBack_; }
    QPushButton *quickguideForward() const { return quickguideForward_; }

    // The box from the default, the guide page loaded, the window in front.
    void showQuickGuide();
    // Stores the box and hides the window.
    void closeQuickguide();
    void backQuickguide();
    void forwardQuickguide();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWebEngineView *quickguideWeb_ = nullptr;
    QCheckBox *quickguideCheck_ = nullptr;
    QPushButton *quickguideBack_ = nullptr;
    QPushButton *quickguideForward_ = nullptr;
};

} // namespace jurnith
