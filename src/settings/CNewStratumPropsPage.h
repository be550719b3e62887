// CNewStratumPropsPage: "Numbering of Strata", the label and comment templates of new strata
// with their field codes, and the generated number's start value and step. A code button
// beside each template opens the menu of field codes; a chosen code is appended to the end of
// that template.
#pragma once

#include <string>

#include "framework/CExPropertyPage.h"

class CBitmapButton;
class CDataExchange;

class CNewStratumPropsPage : public CExPropertyPage
{
    Q_OBJECT
public:
    CNewStratumPropsPage();

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSetDefaults();

    void OnLabelCodes();
    void OnCommentCodes();
    // A field-code command appends its code to the target edit; true when it was one.
    bool OnCommand(unsigned nID);

    std::string m_strLabel;
    std::string m_strComment;
    int m_nValue = 0;
    int m_nValueStep = 0;
    bool m_bCodeToLabel = true;

private:
    void ShowCodes(CBitmapButton* pButton, bool bLabel);
    CBitmapButton* m_pLabelCodes = nullptr;
    CBitmapButton* m_pCommentCodes = nullptr;
};
