// The process-wide notification bus: one signal per notification of the application.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace jurnith {

inline const QString KXLawSearchNotification = QStringLiteral("lawSearch");
inline const QString KXLawNewDocumentNotification = QStringLiteral("lawNewDocument");
inline const QString KXLawChangeFontNotification = QStringLiteral("lawChangeFont");
inline const QString KXLawChangeThemaNotification = QStringLiteral("lawChangeThema");
inline const QString KXLawChangeHoreDirectionNotification = QStringLiteral("lawHoreDir");
inline const QString KXLawDisplayColumnNotification = QStringLiteral("lawDisplayColumn");
inline const QString KXLawReloadHistoryNotification = QStringLiteral("lawReloadHistory");
inline const QString KXLawReloadBookmarkNotification = QStringLiteral("lawReloadBookmark");
inline const QString KXLawReloadMemoNotification = QStringLiteral("lawReloadMemo");
inline const QString KXLawReloadMarkerNotification = QStringLiteral("lawReloadMarker");
inline const QString KXLawReloadDocumentNotification = QStringLiteral("lawReloadDocument");
inline const QString KXLawUpdateWindowCloseNotification = QStringLiteral("lawUpdateWindowClose");

// Observers connect to the signal of the notification they serve; the object is whatever the
// poster passes (an invalid QVariant for "no object"). The bus lives in the main thread: a post
// from any other thread is queued there, so observers always run on the main thread.
class NotificationBus : public QObject
{
    Q_OBJECT

public:
    // The one bus of the process, made on first use in the thread of the application object.
    static NotificationBus &instance();

    // Delivers the named notification; answers false for a name that is not a notification.
    bool post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});

signals:
    void lawSearch(const QVariant &object, const QVariantMap &userInfo);
    void lawNewDocument(const QVariant &object, const QVariantMap &userInfo);
    void lawChangeFont(const QVariant &object, const QVariantMap &userInfo);
    void lawChangeThema(const QVariant &object, const QVariantMap &userInfo);
    void lawHoreDir(const QVariant &object, const QVariantMap &userInfo);
    void lawDisplayColumn(const QVariant &object, const QVariantMap &userInfo);
    void lawReloadHistory(const QVariant &object, const QVariantMap &userInfo);
    void lawReloadBookmark(const QVariant &object, const QVariantMap &userInfo);
    void lawReloadMemo(const QVariant &object, const QVariantMap &userInfo);
    void lawReloadMarker(const QVariant &object, const QVariantMap &userInfo);
    void lawReloadDocument(const QVariant &object, const QVariantMap &userInfo);
    void lawUpdateWindowClose(const QVariant &object, const QVariantMap &userInfo);

private:
    NotificationBus();
    void deliver(const QString &name, const QVariant &object, const QVariantMap &userInfo);
};

} // namespace jurnith
