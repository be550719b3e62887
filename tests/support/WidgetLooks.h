// How a window's texts show, for the GUI test programs: the faults a user would see (a label
// that shows its "&" instead of an underlined letter, a mnemonic with nothing to jump to, a text
// cut off by its widget or by the window), and pictures of the window for a person to judge.
// Header only: the core's test support library has no Qt.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/CPropertySheet.h"
#include "model/QN_UserInterface.h"  // IDCANCEL

namespace widget_looks {

// Whether a text marks a mnemonic: one "&" before a letter ("&&" is a literal ampersand).
inline bool HasMnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

inline QString Describe(const QWidget* w, const QString& text)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name + QStringLiteral(" \"") + text + QStringLiteral("\"");
}

// Every fault of the visible labels and buttons under the window, one line each; empty when none.
inline std::vector<std::string> TextFaults(const QWidget* window)
{
    std::vector<std::string> faults;
    auto add = [&](const QWidget* w, const QString& text, const char* what) {
        faults.push_back((Describe(w, text) + QStringLiteral(": ") + QLatin1String(what)).toStdString());
    };
    const QRect windowRect = window->rect();
    auto checkInside = [&](const QWidget* w, const QString& text) {
        QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!windowRect.contains(r))
            add(w, text, "reaches outside the window");
    };
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        const QString text = label->text();
        // A label shows its mnemonic only with a buddy; without one the "&" is drawn as it is.
        if (HasMnemonic(text) && !label->buddy())
            add(label, text, "shows a literal & (no buddy)");
        if (label->buddy() && !label->buddy()->isVisibleTo(window))
            add(label, text, "has a hidden buddy");
        if (label->wordWrap()) {
            if (label->height() < label->heightForWidth(label->width()))
                add(label, text, "wrapped text taller than the label");
        } else if (label->pixmap().isNull()) {
            const QSize hint = label->sizeHint();
            if (label->width() < hint.width() || label->height() < hint.height())
                add(label, text, "narrower or lower than its text");
        }
        checkInside(label, text);
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        if (auto* tool = qobject_cast<const QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            continue;  // the text is its tool tip
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
            const QSize hint = button->sizeHint();  // the indicator and the text
            if (button->width() < hint.width() || button->height() < hint.height())
                add(button, button->text(), "narrower or lower than its text");
        } else {
            // A push button may be narrower than the style's usual minimum, never than its text.
            QString visible = button->text();
            visible.remove(QRegularExpression(QStringLiteral("&(?!&)"))).replace(QStringLiteral("&&"), QStringLiteral("&"));
            const QFontMetrics fm = button->fontMetrics();
            if (button->width() < fm.horizontalAdvance(visible) + 4 || button->height() < fm.height())
                add(button, button->text(), "narrower or lower than its text");
        }
        checkInside(button, button->text());
    }
    for (const QGroupBox* box : window->findChildren<QGroupBox*>()) {
        if (box->isVisibleTo(window) && box->width() < box->minimumSizeHint().width())
            add(box, box->title(), "narrower than its title");
    }
    return faults;
}

// Shows the window laid out (as the user first sees it) and checks its texts.
inline void ExpectReadable(QWidget* window, const char* name)
{
    window->show();
    QApplication::processEvents();
    for (const std::string& fault : TextFaults(window))
        ADD_FAILURE() << name << ": " << fault;
}

// While it lives, the application's font is twice its size (as a user with large text has it):
// windows made meanwhile must grow with it. On a screen already scaled (QT_SCALE_FACTOR=2, whose
// logical size is half the test screen's) it leaves the font alone: the doubled text would not
// fit the screen, and the pictures of that run are all it is for.
class ScopedLargeFont
{
public:
    ScopedLargeFont() : m_normal(QApplication::font())
    {
        if (qApp->devicePixelRatio() > 1.0)
            return;
        QFont large = m_normal;
        if (large.pointSizeF() > 0)
            large.setPointSizeF(large.pointSizeF() * 2);
        else
            large.setPixelSize(large.pixelSize() * 2);
        QApplication::setFont(large);
    }
    ~ScopedLargeFont() { QApplication::setFont(m_normal); }
    ScopedLargeFont(const ScopedLargeFont&) = delete;
    ScopedLargeFont& operator=(const ScopedLargeFont&) = delete;

private:
    QFont m_normal;
};

// The folder of the pictures, empty when none was asked for.
inline QString ScreenshotDir()
{
    const char* dir = std::getenv("QUARNEL_SCREENSHOT_DIR");
    return dir && *dir ? QString::fromLocal8Bit(dir) : QString();
}

// Writes a picture of the widget as NAME.png, or NAME@2x.png when the screen has a device pixel
// ratio of 2 (QT_SCALE_FACTOR=2), when pictures were asked for.
inline void SaveScreenshot(QWidget* w, const QString& name)
{
    const QString dir = ScreenshotDir();
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QApplication::processEvents();
    QImage image = w->grab().toImage();
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    const qreal ratio = image.devicePixelRatio();
    QString file = name;
    if (ratio > 1.0)
        file += QStringLiteral("@%1x").arg(qRound(ratio));
    const QString path = dir + QLatin1Char('/') + file + QStringLiteral(".png");
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// For a window the program runs in its own modal loop (a message box, the print preview): once
// it shows, `look` gets it, and then it is closed, which ends the loop.
inline void OnNextModalWindow(std::function<void(QWidget*)> look)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, look = std::move(look)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll->stop();
        poll->deleteLater();
        look(modal);
        modal->close();
    });
    poll->start(10);
}

// Runs the sheet through its DoModal (which fills its pages) and checks each page in turn,
// picturing it as names[i] + suffix when bPictures; answers how many pages it checked.
inline int CheckSheetPages(CPropertySheet& sheet, const std::vector<std::string>& names, const char* suffix,
                           bool bPictures)
{
    int pages = 0;
    CDialog::SetModalRunner([&](CDialog& d) -> int {
        if (&d != &sheet)
            return IDCANCEL;
        sheet.show();
        for (int i = 0; i < sheet.GetPageCount() && size_t(i) < names.size(); ++i, ++pages) {
            EXPECT_TRUE(sheet.SetActivePage(i));
            const std::string name = names[size_t(i)] + suffix;
            ExpectReadable(&sheet, name.c_str());
            if (bPictures)
                SaveScreenshot(&sheet, QString::fromStdString(name));
        }
        sheet.hide();
        return IDCANCEL;
    });
    sheet.DoModal();
    CDialog::SetModalRunner(nullptr);
    return pages;
}

}  // namespace widget_looks
