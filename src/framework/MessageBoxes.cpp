/*
 * Both overloads end in one call to the installed user interface.
 */
#include "framework/MessageBoxes.h"

#include "resources/QN_Strings.h"

int AfxMessageBox(const std::string& text, unsigned nType, unsigned nHelpId)
{
    // The icon flags sit in bits 4 to 7, so MB_YESNO (0x04) becomes 0x34.
    if ((nType & 0xF0) == 0)
        nType |= MB_ICONEXCLAMATION;
    return QN_UI().MessageBox(text, nType, nHelpId);
}

int AfxMessageBox(unsigned nIDPrompt, unsigned nType, unsigned nHelpId)
{
    return AfxMessageBox(QN_LoadString(nIDPrompt), nType, nHelpId == ~0u ? nIDPrompt : nHelpId);
}
