// CHelpWindow: the program's help window, one for the whole program: a browser of the help
// pages with Contents, Back and Forward. Open shows it at a page and anchor. While a modal
// dialog runs the window becomes that dialog's own window, so that it can be read and scrolled
// beside the dialog (a modal dialog blocks every other window).
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

class CHelpWindow : public QWidget
{
    Q_OBJECT
public:
    // Shows the help window at url (a page of the help folder, its fragment the anchor);
    // contents is the page the Contents button goes to. Returns the window.
    static CHelpWindow* Open(const QUrl& url, const QUrl& contents);
    // The open help window, or nullptr.
    static CHelpWindow* Current();

    QTextBrowser* Browser() const { return m_pBrowser; }

private:
    CHelpWindow();
    void ShowAt(const QUrl& url);

    QTextBrowser* m_pBrowser = nullptr;
    QUrl m_contents;
};
