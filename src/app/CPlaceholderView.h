// CPlaceholderView: the view a diagram window shows until the diagram view takes its place
// (the document template names the view class): it paints the diagram background only.
#pragma once

#include "framework/CView.h"

class CPlaceholderView : public CView
{
    Q_OBJECT
    DECLARE_COMMAND_MAP()
public:
    explicit CPlaceholderView(QWidget* pParent = nullptr);
    void OnDraw(CDC* pDC) override;
    void OnUpdate(CView* pSender, long lHint, CObject* pHint) override;

    // What reached the view (tests see the notices of UpdateAllViews and the repaints).
    int m_nPaintCount = 0;
    int m_nUpdateCount = 0;
    int m_nLastHintFlags = 0;  // of the last QN_Hint, 0 for none
};
