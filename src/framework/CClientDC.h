// CClientDC: a device context of a window that draws nothing: for measuring text and for
// converting between the window's pixels and a view's logical units outside painting (Qt
// paints widgets only in their paint events). Its device is the window: resolution and size.
#pragma once

#include "platform/CNullDC.h"

class QWidget;

class CClientDC : public CNullDC
{
public:
    explicit CClientDC(const QWidget* pWidget);

    bool GetClipBox(CRect* pRect) const override;
};
