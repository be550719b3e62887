/*
 * Shows the document's pending error, with its message as the heading and its details in a
 * read-only text below. OnInitDialog builds the controls and then fills them from FormatDetails,
 * whose CR LF lines it converts for the edit. The error itself stays with the document, but
 * showing an import report uses up its lines.
 */
#include "dialogs/CErrorInfoDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "framework/QN_TextSize.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_Error.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

CErrorInfoDialog::CErrorInfoDialog(CQuarnelDoc& doc, QWidget* pParent) : CExDialog(IDD_ERROR_INFO, pParent), m_doc(doc)
{
}

// Error kinds other than these two give an empty string, leaving just the heading.
std::string CErrorInfoDialog::FormatDetails(QN_Error& error)
{
    std::string details;
    if (error.m_nKind == QN_ERR_CYCLE) {
        for (const std::string& sentence : error.CycleSentences())
            details += sentence + "\r\n";
    } else if (error.m_nKind == QN_ERR_IMPORT && error.m_pMessages) {
        // Lines are moved out from the front, which keeps their order. Empty ones are dropped:
        // "a", "", "b" gives "a\r\nb\r\n", and a second call gives "".
        while (!error.m_pMessages->empty()) {
            std::string line = std::move(error.m_pMessages->front());
            error.m_pMessages->pop_front();
            if (!line.empty())
                details += line + "\r\n";
        }
    }
    return details;
}

bool CErrorInfoDialog::OnInitDialog()
{
    setWindowTitle(tr("Info"));
    auto* layout = new QVBoxLayout(this);
    m_pHeading = new QLabel(this);
    SetDlgCtrlID(m_pHeading, IDC_INFO_HEADING);
    layout->addWidget(m_pHeading);
    m_pDetails = new QPlainTextEdit(this);
    m_pDetails->setReadOnly(true);
    m_pDetails->setLineWrapMode(QPlainTextEdit::NoWrap);
    SetDlgCtrlID(m_pDetails, IDC_INFO_DETAILS);
    layout->addWidget(m_pDetails);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    SetDlgCtrlID(cancel, IDCANCEL);
    cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &CErrorInfoDialog::reject);
    layout->addWidget(buttons);
    resize(QN_TextSize(this, 70, 18));

    CExDialog::OnInitDialog();

    QN_Error* error = nullptr;
    m_doc.GetError(error);
    // With no pending error the heading and the details stay empty.
    if (error) {
        m_pHeading->setText(QN_FromCp1252(error->m_strMessage));
        QString details = QN_FromCp1252(FormatDetails(*error));
        // "a\r\nb\r\n" becomes "a\nb": without the chop the edit would end in a blank line.
        details.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (details.endsWith(QLatin1Char('\n')))
            details.chop(1);
        m_pDetails->setPlainText(details);
    }
    return true;
}

// The label exists only once OnInitDialog has run; before that the result is an empty string, as
// in GetDetails.
QString CErrorInfoDialog::GetHeading() const { return m_pHeading ? m_pHeading->text() : QString(); }

QString CErrorInfoDialog::GetDetails() const { return m_pDetails ? m_pDetails->toPlainText() : QString(); }
