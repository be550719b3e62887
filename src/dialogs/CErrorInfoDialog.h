// CErrorInfoDialog: the "Info" dialog that shows a pending error with more to say than one
// line: the cycle a new relation would close (one sentence per step, from the labels the
// report recorded when it was made) and the report of a text dataset import (its lines).
// It has only a Cancel button; Cancel, Esc and the close box close it. The caller deletes the
// error afterwards when it wants to.
#pragma once

#include <string>

#include "framework/CExDialog.h"

class CQuarnelDoc;
class QN_Error;
class QLabel;
class QPlainTextEdit;

class CErrorInfoDialog : public CExDialog
{
    Q_OBJECT
public:
    CErrorInfoDialog(CQuarnelDoc& doc, QWidget* pParent = nullptr);

    bool OnInitDialog() override;

    // The details of an error, each line ended by CR LF. An import report's lines are taken
    // from the error (its list is empty afterwards).
    static std::string FormatDetails(QN_Error& error);

    QString GetHeading() const;
    QString GetDetails() const;

private:
    CQuarnelDoc& m_doc;
    QLabel* m_pHeading = nullptr;
    QPlainTextEdit* m_pDetails = nullptr;
};
