// KXLawAppController: the actions of the main menu and the requests of other applications.
#include "KXLawAppController.h"

#include "ExternalRequestQueue.h"
#include "KXFeedback.h"
#include "KXLawAboutWindow.h"
#include "KXLawQuickGuide.h"
#include "db/LawSql.h"
#include "document/KXLawDocument.h"
#include "document/LawLinkTarget.h"
#include "document/LinkBurstOpener.h"
#include "panes/common/KXLawDocumentBase.h"
#include "panes/search/KXLawDocumentSearch.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"

#include <QUrl>

#include <utility>

namespace jurnith {

KXLawDocument *KXLawAppController::documentForAction()
{
    // The window the menus and other applications mean is the one currentWindow() answers; a
    // window made here is current at once, so the requests that follow use it.
    if (KXLawDocument *document = KXLawDocument::documentForWindow(currentWindow()))
        return document;
    return KXLawDocument::documentForWindow(newDocument());
}

void KXLawAppController::selectHistoryMenu(const QVariantMap &entry)
{
    if (KXLawDocument *document = documentForAction())
        document->addNewDocObject(entry);
}

void KXLawAppController::selectBookmarkMenu(const QVariantMap &entry)
{
    if (KXLawDocument *document = documentForAction())
        document->addNewDocObject(entry);
}

void KXLawAppController::changeSearch(int tag)
{
    if (KXLawDocument *document = documentForAction())
        document->changeSearchTab(tag);
}

void KXLawAppController::displayColumn(const QString &title)
{
    NotificationBus::instance().post(KXLawDisplayColumnNotification, title);
}

void KXLawAppController::aboutAction()
{
    if (!aboutWindow_)
        aboutWindow_ = std::make_unique<KXLawAboutWindow>();
    aboutWindow_->aboutAction();
}

void KXLawAppController::showQuickGuide()
{
    // Made on first use: the guide holds a web view.
    if (!quickGuide_)
        quickGuide_ = std::make_unique<KXLawQuickGuide>();
    quickGuide_->showQuickGuide();
}

void KXLawAppController::showQuickGuideAtStartup()
{
    if (KXLawQuickGuide::showsAtStartup())
        showQuickGuide();
}

void KXLawAppController::feedbackAction(QObject *sender)
{
    if (!feedback_) {
        feedback_ = std::make_unique<KXFeedback>();
        feedback_->setTerminator([this] { terminate(); });
    }
    feedback_->orderFront(sender);
}

void KXLawAppController::horeDBCheckAction()
{
    // Law data is installed through the law-data update window, which lists what the maker's
    // server offers: it stands in for the law-data web page.
    horeUpdateAction();
}

bool KXLawAppController::acceptsRequestText(const QString &text)
{
    if (text.isEmpty() || text.size() > 2 * MaxRequestLength)
        return false;
    // Characters, not UTF-16 units: a kanji outside the basic plane counts once.
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++characters;
    }
    return characters <= MaxRequestLength;
}

KXLawDocument *KXLawAppController::documentForRequest()
{
    KXLawDocument *document = documentForAction();
    if (document)
        bringToFront(document);
    return document;
}

void KXLawAppController::textFindDistributed(const QString &text)
{
    if (!acceptsRequestText(text))
        return;
    requests().addText(text);
}

void KXLawAppController::linkFindDistributed(const QString &link)
{
    if (!acceptsRequestText(link))
        return;
    // Nothing is made or raised for a text that names no law.
    const std::optional<LawLinkTarget> target = LawLinkTarget::resolve(lawSql(), link);
    if (!target)
        return;
    requests().addLink(target->horeID, target->revisionID, link);
}

ExternalRequestQueue &KXLawAppController::requests()
{
    if (!requests_) {
        requests_ = std::make_unique<ExternalRequestQueue>(
            [this](const QString &text) {
                return searchRequestedText(text) ? ExternalRequestQueue::TextTaken::Searched
                                                 : ExternalRequestQueue::TextTaken::Busy;
            },
            [this](const QStringList &links, int lawsLeft) {
                if (KXLawDocument *document = documentForRequest())
                    document->openRequestedLinks(links, lawsLeft,
                                                 ExternalRequestQueue::MaxLinksPerBurst);
            });
    }
    return *requests_;
}

bool KXLawAppController::searchRequestedText(const QString &text)
{
    KXLawDocument *document = documentForRequest();
    // No window can be made: nothing would ever search the text.
    if (!document)
        return true;
    if (document->keywordRequestMustWait()) {
        watchForTextRetry(*document);
        return false;
    }
    for (const QMetaObject::Connection &connection : std::exchange(textRetryWatch_, {}))
        QObject::disconnect(connection);
    document->directSearchKeyword(text);
    return true;
}

void KXLawAppController::watchForTextRetry(KXLawDocument &document)
{
    for (const QMetaObject::Connection &connection : std::exchange(textRetryWatch_, {}))
        QObject::disconnect(connection);
    // Queued: the text is searched once the pane or window has finished what it does now.
    ExternalRequestQueue *queue = requests_.get();
    const auto retry = [queue] { queue->retryText(); };
    textRetryWatch_ = {
        QObject::connect(
            document.docKeywordController(), &KXLawDocumentBase::queryButtonChanged, queue,
            [queue](bool running) {
                if (!running)
                    queue->retryText();
            },
            Qt::QueuedConnection),
        QObject::connect(&document.requestedLinks(), &LinkBurstOpener::finished, queue, retry,
                         Qt::QueuedConnection),
        // A window that goes hands the text to the next window of requests.
        QObject::connect(&document, &QObject::destroyed, queue, retry, Qt::QueuedConnection),
    };
}

} // namespace jurnith
