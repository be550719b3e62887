// Sizes in text of a widget's font, for the least room of lists, edits and whole dialogs: they
// grow with the font instead of cutting its text.
#pragma once

#include <QSize>

class QWidget;

// That many average characters across and lines down in the widget's font.
QSize QN_TextSize(const QWidget* pWidget, int nChars, int nLines);
