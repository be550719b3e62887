/*
 * Shows help pages in a single text browser window that is made on first use and shared by later
 * requests. Open picks or creates the window, ties it to the modal dialog in force and passes the
 * page to ShowAt, which loads it or just scrolls.
 */
#include "framework/CHelpWindow.h"

#include <QApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "framework/QN_ScreenFit.h"

namespace {
// Becomes null by itself when the window is deleted, whether by closing it or along with a dialog
// that owned it.
QPointer<CHelpWindow> g_pWindow;
}  // namespace

CHelpWindow::CHelpWindow() : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QCoreApplication::translate("CHelpWindow", "%1 Help").arg(QCoreApplication::applicationName()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setOpenExternalLinks(true);
    QAction* contents = bar->addAction(QCoreApplication::translate("CHelpWindow", "&Contents"));
    QAction* back = bar->addAction(QCoreApplication::translate("CHelpWindow", "&Back"));
    QAction* forward = bar->addAction(QCoreApplication::translate("CHelpWindow", "&Forward"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    // m_contents is read at the click, so the button follows the page given to the latest Open.
    connect(contents, &QAction::triggered, this, [this] { ShowAt(m_contents); });
    connect(back, &QAction::triggered, m_pBrowser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_pBrowser, &QTextBrowser::forward);
    // The browser's history alone switches Back and Forward, which is why both start disabled.
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_pBrowser->documentTitle();
        setWindowTitle(title.isEmpty() ? QCoreApplication::translate("CHelpWindow", "%1 Help")
                                             .arg(QCoreApplication::applicationName())
                                       : title);
    });
    layout->addWidget(bar);
    layout->addWidget(m_pBrowser);
    resize(640, 560);
}

CHelpWindow* CHelpWindow::Current() { return g_pWindow; }

CHelpWindow* CHelpWindow::Open(const QUrl& url, const QUrl& contents)
{
    if (!g_pWindow)
        g_pWindow = new CHelpWindow;
    CHelpWindow* window = g_pWindow;
    window->m_contents = contents;
    // Beside a modal dialog the window must belong to it to take input.
    QWidget* modal = QApplication::activeModalWidget();
    // With no modal dialog this is nullptr, which also detaches the window from a dialog that
    // owned it earlier.
    if (modal != window->parentWidget() && modal != window) {
        const QRect geometry = window->geometry();
        const bool bWasVisible = window->isVisible();
        // setParent hides the window and may move it, hence the geometry saved above and the show
        // further down.
        window->setParent(modal, Qt::Window);
        if (bWasVisible)
            window->setGeometry(geometry);
    }
    window->ShowAt(url);
    // Its size in logical pixels is taller than many screens at scale 2.
    if (!window->isVisible())
        QN_FitToScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void CHelpWindow::ShowAt(const QUrl& url)
{
    QUrl page = url;
    page.setFragment(QString());
    // From file.html#save to file.html#open only the scroll position changes. Another page, or a
    // URL without an anchor, goes through setSource.
    if (m_pBrowser->source().adjusted(QUrl::RemoveFragment) != page || !url.hasFragment())
        m_pBrowser->setSource(url);
    else
        m_pBrowser->scrollToAnchor(url.fragment());
}
