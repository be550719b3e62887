// CExPropertySheet: the base of the program's property sheets with context help. It has no
// Apply button and its Help button is hidden, so Cancel stands where Help was and OK where
// Cancel was; F1 and a right click on one of its own buttons ask for topic 0x10000 + the
// button's id.
#pragma once

#include <QPoint>

#include "framework/CPropertySheet.h"

class CExPropertySheet : public CPropertySheet
{
    Q_OBJECT
public:
    CExPropertySheet();
    CExPropertySheet(unsigned nIDCaption, QWidget* pParent, int iSelectPage = 0);
    CExPropertySheet(const QString& caption, QWidget* pParent, int iSelectPage = 0);

    bool OnInitDialog() override;
    bool OnHelpInfo(QWidget* pControl);
    void OnContextMenu(QWidget* pClicked, QPoint ptClient);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
};
