// CFixedHeaderCtrl: a list's column header whose columns cannot be resized: dragging a divider
// does nothing, the dividers show no sizing cursor and a double click sizes nothing.
#pragma once

#include <QHeaderView>

class CFixedHeaderCtrl : public QHeaderView
{
    Q_OBJECT
public:
    explicit CFixedHeaderCtrl(QWidget* pParent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    bool viewportEvent(QEvent* pEvent) override;
};
