// CDiagramSampleStatic: the "Preview:" box of the layout settings pages. A sample kind picks a
// small fixed drawing of what the option being edited does and a sample value varies it (kind
// 0, and any unknown kind, shows only the frame). The drawing lives in a 110 x 140 logical
// space stretched over the whole control.
#pragma once

#include <QWidget>

#include "platform/GdiTypes.h"

class CDC;

class CDiagramSampleStatic : public QWidget
{
    Q_OBJECT
public:
    enum { SampleWidth = 110, SampleHeight = 140 };

    explicit CDiagramSampleStatic(QWidget* pParent = nullptr);

    // Nothing happens when both equal what is shown; otherwise they are kept and the box repaints.
    void SetSample(int nKind, int nValue);
    int GetKind() const { return m_nKind; }
    int GetValue() const { return m_nValue; }

    // The whole picture on a context whose client area is cx x cy device units; face is the
    // colour of the box's background.
    static void DrawSample(CDC* pDC, int cx, int cy, int nKind, int nValue, COLORREF face);

    int m_nPaintCount = 0;  // paints so far (a repaint that was not needed shows here)

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nKind = 0;
    int m_nValue = 0;
};
