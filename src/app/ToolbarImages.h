// The toolbar's button images, drawn in code: one small picture per command of the toolbar.
#pragma once

#include <QIcon>

// The image of the toolbar button of the command (a null icon for an unknown one).
QIcon QN_ToolbarImage(unsigned nID, const char* name);
