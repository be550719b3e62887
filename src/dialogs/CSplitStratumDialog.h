// CSplitStratumDialog: "Split Stratum from Equal Set" turns one member of an equal set into a
// stratum of its own. It lists the strata the set is later and earlier than; the user deletes
// (with the Delete key) the relations the new stratum is not to have, and OK makes the stratum
// in the set's place with the member's label and comment and the remaining relations, as one
// nested transaction "Split a stratum". It runs inside the Equal Strata Info dialog, whose
// corner sample gives the new stratum's roundness and whose Cancel can still take it all back.
#pragma once

#include "framework/CExDialog.h"
#include "model/QN_ElementId.h"

class CQuarnelDoc;
class QNCComposite;
class QCheckBox;
class QLabel;
class QListWidget;

class CSplitStratumDialog : public CExDialog
{
    Q_OBJECT
public:
    CSplitStratumDialog(CQuarnelDoc& doc, QNCComposite* pSet, int nMember, QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void accept() override;  // OnOK
    // A key pressed in list 1253 or 1255: Delete takes the selected entries out.
    void OnListKeyDown(QListWidget* pList, int nKey);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CQuarnelDoc& m_doc;
    QN_ElementRef m_refSet;
    int m_nMember;
    QLabel* m_pLabel = nullptr;
    QListWidget* m_pLater = nullptr;    // 1253: the new stratum will be earlier than these
    QListWidget* m_pEarlier = nullptr;  // 1255: the new stratum will be later than these
    QCheckBox* m_pContemporary = nullptr;
};
