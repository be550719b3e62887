// CAboutDialog: the Help > About box: the program's icon, name and version, its authors and
// how to reach them, a disclaimer and a legal notice. OK or Esc closes it; it changes nothing.
#pragma once

#include "framework/CDialog.h"

class CAboutDialog : public CDialog
{
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* pParent = nullptr);
    bool OnInitDialog() override;
};
