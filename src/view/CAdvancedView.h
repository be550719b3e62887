// CAdvancedView: the scrolling view the diagram view derives from. On top of the scroll view
// it owns the navigator window and keeps its rectangle on the visible area after every scroll
// and resize, offers a navigator drawing mode in which the derived view's own drawing paints
// the whole diagram scaled to the navigator, and scrolls by keyboard, optionally in short
// steps (stepped lines and pages).
#pragma once

#include "framework/CScrollView.h"

class CNavigatorWnd;

class CAdvancedView : public CScrollView
{
    Q_OBJECT
public:
    explicit CAdvancedView(QWidget* pParent = nullptr);
    ~CAdvancedView() override;

    virtual bool ShowNavigator();
    virtual bool HideNavigator();
    // The diagram changed: the navigator repaints whole and takes the visible area again.
    virtual void UpdateNavigator();
    // Bracket every use of the navigator mapping (the context itself is not used).
    virtual void BeginNavigatorDraw(CDC* pDC);
    virtual void EndNavigatorDraw(CDC* pDC);
    // Hands the visible area (logical units) to the navigator.
    void SyncNavigator();

    bool OnScroll(unsigned nScrollCode, int nPos, bool bDoScroll = true) override;
    bool OnScrollBy(CSize sizeScroll, bool bDoScroll = true) override;
    void OnPrepareDC(CDC* pDC) override;

    CNavigatorWnd* GetNavigator() const { return m_pNavigator; }
    bool IsNavigatorDrawing() const { return m_bNavigatorDrawing; }
    // The navigator's window went away (its destructor).
    void OnNavigatorDestroyed() { m_pNavigator = nullptr; }

    bool m_bScrollOnDrop = true;
    int m_nLineSteps = 4;
    int m_nPageSteps = 12;
    bool m_bSmoothScroll = true;
    int m_nStepDelay = 10;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void OnSize() override;
    void OnScrollPositionChanged() override;
    bool event(QEvent* pEvent) override;

    CNavigatorWnd* m_pNavigator = nullptr;
    bool m_bNavigatorDrawing = false;
    bool m_bInScrollHandler = false;

private:
    // One stepped line or page request along an axis; true when any step scrolled.
    bool SteppedScroll(bool bHorizontal, unsigned nRequest, int nPos);

    int m_nSavedMapMode = MM_TEXT;
    CSize m_savedTotalDev;
    CSize m_savedTotalLog;
};
