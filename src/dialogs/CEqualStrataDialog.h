// CEqualStrataDialog: "Equal Strata Info" for one equal set: its member labels (renamed in
// place), the selected member's comment, the box's corner roundness and the strata it is
// related to. Renames, comments and removals (through the Split Stratum dialog) take effect
// at once, inside one transaction "Modify the equal strata" that the dialog opens when it
// starts: OK ends it as one undo step (a set left with one member becomes a plain stratum),
// Cancel, Esc and the close box roll everything back.
#pragma once

#include <string>

#include "framework/CExDialog.h"
#include "model/QN_ElementId.h"

class CCornerSampleStatic;
class CQuarnelDoc;
class QNCComposite;
class QNCObject;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class CEqualStrataDialog : public CExDialog
{
    Q_OBJECT
public:
    CEqualStrataDialog(CQuarnelDoc& doc, QNCComposite* pSet, QWidget* pParent = nullptr);
    ~CEqualStrataDialog() override;

    bool OnInitDialog() override;
    void accept() override;  // OnOK
    void reject() override;  // OnCancel

    // An item was selected or lost its selection.
    void OnMemberChanged(int nItem, bool bSelected);
    // The in-place edit of an item's label ended; false refuses the new text. An empty text
    // counts as a cancelled edit.
    bool OnEndLabelEdit(int nItem, const QString& text);
    // Button 1202: splits the selected member off through the Split Stratum dialog.
    void OnRemoveMember();

    CCornerSampleStatic* GetCornerSample() const { return m_pSample; }

private:
    // Stores the comment typed for the member shown in edit 1204, when it differs.
    void StoreShownComment();
    void SendUpdate(int32_t nFlags, QNCObject* pSelect);

    CQuarnelDoc& m_doc;
    QN_ElementRef m_refSet;
    bool m_bTransactionOpen = false;
    CCornerSampleStatic* m_pSample = nullptr;
    QListWidget* m_pMembers = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPlainTextEdit* m_pComment = nullptr;
    // The member whose comment edit 1204 shows (-1: none), and the text as it was shown.
    int m_nShownMember = -1;
    QString m_strShownComment;
};
