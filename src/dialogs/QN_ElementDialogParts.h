// Pieces that the Stratum Info and Equal Strata Info dialogs share: the roundness group (the
// corner sample between its horizontal and vertical track bars, kept in step) and the three
// relation lists under their captions.
#pragma once

#include <QIcon>

class CCornerSampleStatic;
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
