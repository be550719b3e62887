// CColorPalette: the colours dialog's sixteen standard colours, four rows of four swatches on
// every other cell of a 7 x 7 grid centred in the control, a frame's width inside its edges. A click on a swatch selects it and
// reports the colour (colorPicked); the selected swatch stands in a sunken frame.
#pragma once
#include <QWidget>
#include <array>

#include "platform/GdiTypes.h"

class CColorPalette : public QWidget
{
    Q_OBJECT
public:
    explicit CColorPalette(QWidget* pParent = nullptr);

    // Selects swatch nIndex (none for an index outside 0..15) and, with bNotify, reports it;
    // the index now selected. Selecting the selected swatch does nothing.
    int SelectColor(int nIndex, bool bNotify);
    // 0..15 for a palette colour, -1 otherwise.
    int ColorToIndex(COLORREF color) const;
    int GetSelected() const { return m_nSelected; }
    // The square of swatch nIndex in the control (computes the geometry on first use).
    QRect SwatchRect(int nIndex);
    // The sunken frame drawn round swatch nIndex while it is selected.
    QRect SelectionFrameRect(int nIndex);

    // The selection frame's width round a swatch, kept free inside the control's edges.
    static constexpr int kFrameMargin = 4;

    std::array<COLORREF, 16> m_aPalette;
    int m_nCell = 0;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_nSelected = -1;

signals:
    // The swatch picked and its colour.
    void colorPicked(int nIndex, COLORREF color);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    void ComputeGeometry();
};
