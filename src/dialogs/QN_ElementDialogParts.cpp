/*
 * Builds the control groups that element dialogs share and hands the pointers back in small
 * structs, while the widgets belong to the dialog passed as parent. In the roundness group the
 * sample holds the values: a track bar writes its own axis into the sample, and the sample's
 * roundnessChanged signal writes both bars. Signals of the bars are blocked on that way back, so a
 * change does not run in a circle.
 */
#include "dialogs/QN_ElementDialogParts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "dialogs/CCornerSampleStatic.h"
#include "dialogs/QN_DialogLists.h"
#include "framework/DialogControls.h"
#include "framework/QN_OkCancelButtons.h"
#include "framework/QN_TextSize.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"

QN_RoundnessControls QN_MakeRoundnessControls(QWidget* pDialog, QGridLayout* pGrid, int nRow, int nColumn,
                                              unsigned nCaptionId, unsigned nSampleId, unsigned nRoundXId,
                                              unsigned nRoundYId)
{
    QN_RoundnessControls c;
    auto* caption = new QLabel(QObject::tr("Roundness of corners:"), pDialog);
    SetDlgCtrlID(caption, nCaptionId);

    c.sample = new CCornerSampleStatic(pDialog);
    SetDlgCtrlID(c.sample, nSampleId);
    c.sample->setFixedSize(45, 40);  // 30 x 25 dialog units

    c.roundX = new QSlider(Qt::Horizontal, pDialog);
    SetDlgCtrlID(c.roundX, nRoundXId);
    c.roundX->setRange(0, 100);
    c.roundX->setTickPosition(QSlider::NoTicks);
    // The bars are as long as the sample's sides, 45 across and 40 down, so each runs along the
    // whole side it controls.
    c.roundX->setFixedWidth(45);

    c.roundY = new QSlider(Qt::Vertical, pDialog);
    SetDlgCtrlID(c.roundY, nRoundYId);
    c.roundY->setRange(0, 100);
    c.roundY->setTickPosition(QSlider::NoTicks);
    // A vertical track bar of the platform has its minimum at the top.
    c.roundY->setInvertedAppearance(true);
    // Goes with the inverted appearance: without it the Up key would raise the value and so move
    // the handle down.
    c.roundY->setInvertedControls(true);
    c.roundY->setFixedHeight(40);

    auto* box = new QGridLayout;
    box->addWidget(c.sample, 0, 0);
    box->addWidget(c.roundY, 0, 1);
    box->addWidget(c.roundX, 1, 0);
    auto* column = new QVBoxLayout;
    column->addWidget(caption);
    column->addLayout(box);
    column->addStretch(1);
    pGrid->addLayout(column, nRow, nColumn);

    CCornerSampleStatic* sample = c.sample;
    QSlider* roundX = c.roundX;
    QSlider* roundY = c.roundY;
    // Each bar changes one axis and takes the other from the sample. The horizontal bar runs
    // backwards: position 30 gives roundness 70, position 100 gives 0.
    QObject::connect(roundX, &QSlider::valueChanged, sample,
                     [sample](int pos) { sample->SetRoundness(100 - pos, sample->m_nRoundY); });
    QObject::connect(roundY, &QSlider::valueChanged, sample,
                     [sample](int pos) { sample->SetRoundness(sample->m_nRoundX, pos); });
    QObject::connect(sample, &CCornerSampleStatic::roundnessChanged, roundX, [roundX, roundY](int x, int y) {
        // Setting a track bar's position does not notify, as the platform's does not.
        QSignalBlocker bx(roundX);
        QSignalBlocker by(roundY);
        roundX->setValue(100 - x);
        roundY->setValue(y);
    });
    return c;
}

// The bars are set from what the sample holds after SetRoundness, not from the arguments, so they
// agree with the sample even if it did not take the values as given. Unblocked, the first setValue
// would call SetRoundness again.
void QN_SetRoundnessControls(const QN_RoundnessControls& c, int nRoundX, int nRoundY)
{
    c.sample->SetRoundness(nRoundX, nRoundY);
    QSignalBlocker bx(c.roundX);
    QSignalBlocker by(c.roundY);
    c.roundX->setValue(100 - c.sample->m_nRoundX);
    c.roundY->setValue(c.sample->m_nRoundY);
}

QN_RelationListControls QN_MakeRelationLists(QWidget* pDialog, QGridLayout* pGrid, int nRow, int nColumn)
{
    QN_RelationListControls c;
    // Each row carries the address of the field in c that receives its list, so c must stay in
    // place until the loop is done. As the lists are named for their contents, "is earlier than"
    // goes with c.later.
    const struct
    {
        const char* caption;
        unsigned captionId;
        unsigned listId;
        QListWidget** list;
    } rows[] = {
        {"is &earlier than", IDC_REL_EARLIER_CAPTION, IDC_REL_EARLIER_LIST, &c.later},
        {"is l&ater than", IDC_REL_LATER_CAPTION, IDC_REL_LATER_LIST, &c.earlier},
        {"co&ntemporary with", IDC_REL_CONTEMPORARY_CAPTION, IDC_REL_CONTEMPORARY_LIST, &c.contemporary},
    };
    int column = nColumn;
    for (const auto& r : rows) {
        auto* caption = new QLabel(QObject::tr(r.caption), pDialog);
        SetDlgCtrlID(caption, r.captionId);
        auto* list = new QListWidget(pDialog);
        SetDlgCtrlID(list, r.listId);
        QN_SetSmallIconView(list);
        list->setMinimumSize(QN_TextSize(list, 20, 6));
        caption->setBuddy(list);
        auto* box = new QVBoxLayout;
        box->addWidget(caption);
        box->addWidget(list, 1);
        // One grid column per list: with nColumn 0 the three take columns 0, 1 and 2, so the
        // caller must keep these free in the row.
        pGrid->addLayout(box, nRow, column++);
        *r.list = list;
    }
    return c;
}

// The row goes to the end of the layout, so a caller adds its own contents first, as the split
// dialog does with its grid.
void QN_AddOkCancelRow(QDialog* pDialog, QBoxLayout* pLayout, bool bAutoDefault)
{
    auto* line = new QFrame(pDialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    pLayout->addWidget(line);
    QDialogButtonBox* buttons = QN_OkCancelButtons(pDialog, bAutoDefault);
    SetWindowContextHelpId(buttons->button(QDialogButtonBox::Ok), IDOK);
    SetWindowContextHelpId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    pLayout->addWidget(buttons);
}
