// CStratumInfoDialog: "Stratum Info" for one plain stratum: its label, comment and corner
// roundness, which the user may change, and the strata it is related to, which are only
// listed. Nothing changes until OK, which applies everything through one ModifyStratum (one
// undo step "Modify stratum", or none when nothing differs); a refusal keeps the dialog open.
#pragma once

#include "framework/CExDialog.h"
#include "model/QN_ElementId.h"

class CCornerSampleStatic;
class CQuarnelDoc;
class QNCStratum;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSlider;

class CStratumInfoDialog : public CExDialog
{
    Q_OBJECT
public:
    CStratumInfoDialog(CQuarnelDoc& doc, QNCStratum* pStratum, QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void accept() override;  // OnOK

    CCornerSampleStatic* GetCornerSample() const { return m_pSample; }

private:
    void OnRoundXScrolled(int nPosition);
    void OnRoundYScrolled(int nPosition);
    void OnRoundnessChanged(int nRoundX, int nRoundY);

    CQuarnelDoc& m_doc;
    QN_ElementRef m_refStratum;
    CCornerSampleStatic* m_pSample = nullptr;
    QLineEdit* m_pLabel = nullptr;
    QPlainTextEdit* m_pComment = nullptr;
    QSlider* m_pRoundX = nullptr;
    QSlider* m_pRoundY = nullptr;
    // The comment as it was shown, and as it is stored: an untouched field gives back the
    // stored text byte for byte.
    QString m_strShownComment;
    std::string m_strStoredComment;
};
