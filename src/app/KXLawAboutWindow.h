// The about window: the application's version and the dates of the installed law and gazette data.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QTextEdit;

namespace jurnith {

class LawKanpouSql;
class LawSql;

class KXLawAboutWindow : public QWidget
{
    Q_OBJECT

public:
    explicit KXLawAboutWindow(QWidget *parent = nullptr);

    QLabel *aboutVersion() const { return aboutVersion_; }
    QLabel *aboutLabel() const { return aboutLabel_; }
    QTextEdit *aboutDetail() const { return aboutDetail_; }

    // The data-date text: the law data's adoption date in era years, then the gazette period,
    // then a word when the law data is the sample library installed with the application.
    // The version line: the project's version, the one the package and the update check use.
    static QString versionText();
    static QString detailText(LawSql *lawSql, LawKanpouSql *kanpouSql, bool sampleLibrary);
    // Whether the law-data file is the installed sample library's.
    static bool isInstalledSample(const QString &horeSqlPath);

    // Fills the window from the app-wide objects, centres it and brings it to the front.
    void aboutAction();

private:
    QLabel *aboutVersion_ = nullptr;
    QLabel *aboutLabel_ = nullptr;
    QTextEdit *aboutDetail_ = nullptr;
};

} // namespace jurnith
