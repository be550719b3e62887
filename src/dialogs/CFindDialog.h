// CFindDialog: the Find tool window's contents. The user types a stratum label, or the two
// labels of a relation, and Find Next (also Enter) steps to the match in the diagram window
// that is active at that moment; nothing is reported when nothing matches. Cancel and Esc hide
// the tool window, which keeps the texts and the search kind for the next time.
#pragma once

#include <string>

#include "framework/CExDialog.h"

class CQuarnelView;
class QLabel;
class QLineEdit;
class QRadioButton;

class CFindDialog : public CExDialog
{
    Q_OBJECT
public:
    CFindDialog();

    // Makes the dialog as a child of the parent window; true on success.
    virtual bool Create(QWidget* pParent);
    bool OnInitDialog() override;
    void OnFindNext();
    void reject() override;  // Cancel: the tool window hides
    // The keyboard focus into "Find what", its text selected for typing over.
    void FocusFindWhat();

    // Takes the values of the controls into the fields (true) or the fields into the controls.
    void UpdateData(bool bSaveAndValidate);
    // The view Find Next searches: the active view of the main window's active frame when it is
    // a diagram view. Tests may put their own finder in place.
    static std::function<CQuarnelView*(CFindDialog&)> s_findActiveView;

    std::string m_strFrom;
    std::string m_strTo;
    int m_nKind = 0;  // 0 strata, 1 relations

private:
    void UpdateControls();
    CQuarnelView* ActiveDiagramView();

    QLabel* m_pFromLabel = nullptr;
    QLineEdit* m_pFrom = nullptr;
    QLineEdit* m_pTo = nullptr;
    QRadioButton* m_pStrata = nullptr;
    QRadioButton* m_pRelations = nullptr;
};
