/*
 * Fills the program's status bar: a message pane that also carries the progress display, a pane
 * for level and position, and a clock that a timer refreshes. Create has to run before
 * BeginProgress, which uses the panes and the progress bar made there. A progress run goes from
 * BeginProgress through SetProgressPos to EndProgress. Texts from the string table are converted
 * from code page 1252 before they reach a pane.
 */
#include "app/CMainStatusBar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

#include "framework/CMDIFrameWnd.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

// The order here is the order of the panes, and the Pane constants used below depend on it.
const unsigned kIndicators[] = {
    0,  // the message pane
    ID_INDICATOR_LEVEL_POSITION, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL, ID_INDICATOR_CLOCK,
};

std::string TwoDigits(int n)
{
    // The double remainder keeps the value in 0 to 99 for negative numbers too: -3 becomes 97, and
    // 123 becomes 23. Without it, the characters below could fall outside the digits.
    n = ((n % 100) + 100) % 100;
    return std::string(1, char('0' + n / 10)) + char('0' + n % 10);
}

}  // namespace

CMainStatusBar::CMainStatusBar(QWidget* pParent) : CStatusBar(pParent) {}

bool CMainStatusBar::Create(CMDIFrameWnd* pParent)
{
    // The panes have to exist before a text can be put into one.
    if (!SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return false;
    if (pParent)
        pParent->setStatusBar(this);
    SetPaneText(PaneMessage, QN_FromCp1252(QN_LoadString(IDS_IDLE_MESSAGE)));

    m_wndProgress = new QProgressBar(this);
    SetDlgCtrlID(m_wndProgress, IDC_STATUS_PROGRESS);
    m_wndProgress->setEnabled(false);
    m_wndProgress->setTextVisible(false);
    m_wndProgress->hide();

    m_pClock = new QTimer(this);
    m_pClock->setInterval(ClockPeriodMs);
    connect(m_pClock, &QTimer::timeout, this, &CMainStatusBar::OnTimer);
    m_pClock->start();
    // Fills the clock at once; otherwise the pane would stay without a time until the first tick.
    OnTimer();
    return true;
}

void CMainStatusBar::SetLevelPositionText(unsigned long nLevel, unsigned long nPosition)
{
    // The table's text is a printf form with two %lu; they are filled in order.
    std::string text = QN_LoadString(IDS_LEVEL_POSITION);
    // Each pass replaces the first "%lu" left, and the digits put in contain no '%', so the second
    // value finds the second place. A text with one place shows just the level.
    for (unsigned long value : {nLevel, nPosition}) {
        size_t at = text.find("%lu");
        if (at == std::string::npos)
            break;
        text.replace(at, 3, std::to_string(value));
    }
    SetPaneText(PaneLevelPosition, QN_FromCp1252(text));
}

std::string CMainStatusBar::FormatClock(const std::string& format, const QN_DateTime& t)
{
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        // A '%' at the very end has no letter after it and is copied as it stands. The format
        // "%I:%M %p" at 0:05 gives "12:05 AM".
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        switch (format[++i]) {
        // Hours 0 and 12 both show as 12, and 13 shows as 01.
        case 'I': out += TwoDigits(t.hour % 12 == 0 ? 12 : t.hour % 12); break;
        case 'H': out += TwoDigits(t.hour); break;
        case 'M': out += TwoDigits(t.minute); break;
        case 'S': out += TwoDigits(t.second); break;
        case 'p': out += t.hour < 12 ? "AM" : "PM"; break;
        case 'm': out += TwoDigits(t.month); break;
        case 'd': out += TwoDigits(t.day); break;
        case 'y': out += TwoDigits(t.year % 100); break;
        case 'Y': out += std::to_string(t.year); break;
        case '%': out += '%'; break;
        // An unknown letter is kept together with its '%', so a wrong format stays visible in the
        // pane.
        default: out += '%'; out += format[i]; break;
        }
    }
    return out;
}

void CMainStatusBar::OnTimer()
{
    // The format is chosen anew at each tick, which is how a click on the clock takes effect.
    std::string format = QN_LoadString(m_bShowTime ? IDS_CLOCK_TIME_FORMAT : IDS_CLOCK_DATE_FORMAT);
    SetPaneText(PaneClock, QN_FromCp1252(FormatClock(format, QN_Now())));
}

void CMainStatusBar::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && GetItemRect(PaneClock).contains(pEvent->position().toPoint()))
        m_bShowTime = !m_bShowTime;  // the new form shows at the next tick
    CStatusBar::mousePressEvent(pEvent);
}

void CMainStatusBar::BeginProgress(const std::string& caption)
{
    QRect pane = GetItemRect(PaneMessage);
    // The bar is a little lower than the pane: with a height of 22, 3 pixels go at the top and at
    // the bottom, leaving 16.
    int shrink = pane.height() / 6;
    pane.adjust(0, shrink, 0, -shrink);
    QString text = QN_FromCp1252(caption);
    SetPaneText(PaneMessage, text);
    int width = QFontMetrics(font()).horizontalAdvance(text);
    // Draws the caption at once, since the caller may be busy and not return to the event loop
    // soon. The bar then starts 5 pixels after the caption's measured width.
    repaint();
    m_wndProgress->setGeometry(pane.left() + width + 5, pane.top(), ProgressWidth, pane.height());
    m_wndProgress->setRange(0, QN_Progress::MaxPos);
    m_wndProgress->setValue(0);
    m_wndProgress->show();
    m_wndProgress->raise();
}

void CMainStatusBar::BeginProgress(unsigned nIDCaption) { BeginProgress(QN_LoadString(nIDCaption)); }

void CMainStatusBar::SetProgressPos(int nPos)
{
    // QProgressBar ignores a value outside its range, so without the clamp a position past the end
    // would leave the bar where it was.
    if (m_wndProgress)
        m_wndProgress->setValue(std::clamp(nPos, 0, static_cast<int>(QN_Progress::MaxPos)));
}

void CMainStatusBar::EndProgress()
{
    if (m_wndProgress)
        m_wndProgress->hide();
    // Removes the caption and leaves the pane empty; the idle message from Create is not put back
    // here.
    SetPaneText(PaneMessage, QString());
}
