/*
 * Answers prompts at once and logs them, standing in for the former interface until destruction.
 */
#include "support/FakeUserInterface.h"

#include "model/CQuarnelDoc.h"

FakeUserInterface::FakeUserInterface() : m_pPrevious(QN_SetUI(this)) {}

FakeUserInterface::~FakeUserInterface() { QN_SetUI(m_pPrevious); }

int FakeUserInterface::MessageBox(const std::string& text, unsigned style, unsigned helpId)
{
    m_boxes.push_back({text, style, helpId});
    return m_nBoxResult;
}

int FakeUserInterface::ShowErrorInfo(CQuarnelDoc& doc)
{
    QN_Error* pError = doc.PeekError();
    // Without an error an empty text is stored, so the entries still count the calls.
    m_infoMessages.push_back(pError ? pError->m_strMessage : std::string());
    return IDOK;
}
