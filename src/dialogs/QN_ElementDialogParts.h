// Pieces that the element dialogs share: the roundness group (the corner sample between its
// horizontal and vertical track bars, kept in step), the three relation lists under their
// captions, and the closing row of a separator line with OK and Cancel.
#pragma once

#include <QIcon>

class CCornerSampleStatic;
class QBoxLayout;
class QDialog;
class QGridLayout;
class QListWidget;
class QSlider;
class QWidget;

struct QN_RoundnessControls
{
    CCornerSampleStatic* sample = nullptr;
    QSlider* roundX = nullptr;  // position 100 - horizontal roundness
    QSlider* roundY = nullptr;  // position = vertical roundness, 0 at the top
};

// Makes the caption, the sample and the two track bars into the grid at (row, column) and
// connects them: a track bar moves the handle at once, the end of a handle drag moves both
// track bars.
QN_RoundnessControls QN_MakeRoundnessControls(QWidget* pDialog, QGridLayout* pGrid, int nRow, int nColumn,
                                              unsigned nCaptionId, unsigned nSampleId, unsigned nRoundXId,
                                              unsigned nRoundYId);
// Sets the sample and the track bars to the values.
void QN_SetRoundnessControls(const QN_RoundnessControls& controls, int nRoundX, int nRoundY);

struct QN_RelationListControls
{
    QListWidget* later = nullptr;         // 1103 under "is &earlier than"
    QListWidget* earlier = nullptr;       // 1104 under "is l&ater than"
    QListWidget* contemporary = nullptr;  // 1105 under "co&ntemporary with"
};

// The three captions and lists in one row of the grid, from the column on.
QN_RelationListControls QN_MakeRelationLists(QWidget* pDialog, QGridLayout* pGrid, int nRow, int nColumn);

// Adds a separator line and the OK and Cancel buttons (ids IDOK and IDCANCEL, with their help
// ids, OK the default) to the layout, connected to the dialog's accept and reject. With
// bAutoDefault false neither button becomes the default on focus.
void QN_AddOkCancelRow(QDialog* pDialog, QBoxLayout* pLayout, bool bAutoDefault = true);
