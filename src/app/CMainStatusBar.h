// CMainStatusBar: the main window's status bar. Panes: the message pane (command prompts,
// "For Help, press F1", the progress caption), the level and position under the mouse, the CAP,
// NUM and SCRL indicators, and a clock that shows the time or, after a click on it, the date
// (ticking every 1000 ms). During a text dataset import or export it shows a progress bar of
// 0-50 after the caption; it is the core's progress display (QN_Progress).
#pragma once

#include <string>

#include "exchange/QN_Progress.h"
#include "framework/CStatusBar.h"
#include "model/QN_FieldCodes.h"

class QProgressBar;
class QTimer;
class CMDIFrameWnd;

class CMainStatusBar : public CStatusBar, public QN_Progress
{
    Q_OBJECT
public:
    enum : int
    {
        PaneMessage = 0,
        PaneLevelPosition = 1,
        PaneClock = 5,
        ClockPeriodMs = 1000,
        ProgressWidth = 150,
    };

    explicit CMainStatusBar(QWidget* pParent = nullptr);

    // The panes, the hidden progress control and the clock; false when the panes fail.
    bool Create(CMDIFrameWnd* pParent);

    // "Level : %lu  Position : %lu" in pane 1.
    void SetLevelPositionText(unsigned long nLevel, unsigned long nPosition);

    // The caption in pane 0 and the progress bar after it (range 0-50).
    void BeginProgress(const std::string& caption);
    void BeginProgress(unsigned nIDCaption, int /*ignored*/) { BeginProgress(nIDCaption); }
    void BeginProgress(unsigned nIDCaption) override;
    void SetProgressPos(int nPos) override;
    void EndProgress() override;
    QProgressBar* GetProgressCtrl() const { return m_wndProgress; }

    // One tick of the clock: the time or the date now in pane 5.
    void OnTimer();
    // The clock text of a strftime form ("%I:%M %p", "%m/%d/%y") in the C library's default
    // locale, whatever the locale of the process.
    static std::string FormatClock(const std::string& format, const QN_DateTime& t);

    bool m_bShowTime = true;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    QProgressBar* m_wndProgress = nullptr;
    QTimer* m_pClock = nullptr;
};
