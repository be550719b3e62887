// CCmdUI: what an update handler sees of one user-interface item (a menu item, a toolbar
// button, a shortcut) while the program decides whether the command can run now: it can be
// enabled or disabled, checked, and given a new text. The frame keeps the items in step with
// the answers; commands without any update handler are enabled exactly when some target on the
// route has a handler for them.
#pragma once

#include <string>

class CCmdUI
{
public:
    explicit CCmdUI(unsigned nID = 0) : m_nID(nID) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool bOn = true)
    {
        m_bEnabled = bOn;
        m_bEnableChanged = true;
    }
    // 0 unchecked, 1 checked.
    virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
    // The item's text (Windows-1252, & mnemonic, tab before the accelerator column).
    virtual void SetText(const std::string& text) { m_strText = text; m_bTextChanged = true; }

    unsigned m_nID;
    bool m_bEnabled = false;
    bool m_bEnableChanged = false;
    int m_nCheck = -1;  // -1: no handler set it
    std::string m_strText;
    bool m_bTextChanged = false;
};
