// CCreateRelationDialog: "Create Relation between Strata". The user picks a From and a To
// stratum (or equal set) from two sorted lists and one of the four relation types; Apply
// creates the relation and leaves the dialog open for the next one, OK creates it and closes.
// Each relation is its own undo step; Cancel does not take back relations already applied.
// A 500 ms timer enables Apply while both lists have a selection and a type is set.
#pragma once

#include <QTimer>

#include "framework/CExDialog.h"
#include "model/QN_ElementId.h"

class CQuarnelDoc;
class QNCStratum;
class QButtonGroup;
class QListWidget;
class QPushButton;

class CCreateRelationDialog : public CExDialog
{
    Q_OBJECT
public:
    CCreateRelationDialog(CQuarnelDoc& doc, QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    // Validates the choice and creates the relation; true when one was created.
    bool OnApply();
    void accept() override;  // OK
    void reject() override;  // Cancel
    // A tick of the dialog's timer.
    void OnTimer(int nIDEvent);

    // The entry chosen in the From list when the dialog opens; set before it is shown.
    QNCStratum* m_pPreselected = nullptr;

    static constexpr int kTimerId = 101;
    bool IsTimerRunning() const { return m_timer.isActive(); }

private:
    CQuarnelDoc& m_doc;
    QTimer m_timer;
    QListWidget* m_pFrom = nullptr;
    QListWidget* m_pTo = nullptr;
    QButtonGroup* m_pTypes = nullptr;
    QPushButton* m_pApply = nullptr;
};
