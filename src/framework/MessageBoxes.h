// Message boxes of the framework and the program: a text (or a string-table id) with MB_
// style flags and a help id, shown through the installed user interface (QN_UI), so that tests
// can record them. F1 in a box opens help topic 0x30000 + the help id.
#pragma once

#include <string>

#include "model/QN_UserInterface.h"

// A box without an icon flag gets the exclamation icon, as the platform's application boxes do.
int AfxMessageBox(const std::string& text, unsigned nType = MB_OK, unsigned nHelpId = 0);
// The text of the string id; its help id is the string id unless one is given.
int AfxMessageBox(unsigned nIDPrompt, unsigned nType = MB_OK, unsigned nHelpId = ~0u);
