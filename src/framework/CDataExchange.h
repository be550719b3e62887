// CDataExchange: moves values between a dialog's controls and its members, and checks them on
// the way back. Loading (m_bSaveAndValidate false) fills the controls; storing reads them and
// runs the checks. The first failure shows the standard message (exclamation icon, the message's
// id as help id), puts the focus on the offending edit with its text selected, and stops the
// exchange: every later call does nothing.
//
// Numbers are read as the class library reads them, whatever the C library's locale: an
// integer is blanks, an optional sign, digits and blanks; an unsigned integer the same without
// a minus; a number is a decimal number with a point, blanks around it allowed.
#pragma once

#include <string>

class QWidget;

class CDataExchange
{
public:
    CDataExchange(QWidget* pDlgWnd, bool bSaveAndValidate) : m_pDlgWnd(pDlgWnd), m_bSaveAndValidate(bSaveAndValidate) {}

    // The control with the id; it becomes the control the next check refers to.
    QWidget* PrepareCtrl(unsigned nIDC);
    // Shows nothing itself: focuses the last control, selects its text and stops the exchange.
    void Fail();
    bool Failed() const { return m_bFailed; }

    QWidget* m_pDlgWnd;
    bool m_bSaveAndValidate;

private:
    QWidget* m_pLastControl = nullptr;
    bool m_bFailed = false;
};

// Edits (QLineEdit, QPlainTextEdit) and labels (QLabel, loading only for labels).
void DDX_Text(CDataExchange* pDX, unsigned nIDC, int& value);
void DDX_Text(CDataExchange* pDX, unsigned nIDC, unsigned& value);
// Shown with 15 significant digits ("%.15g").
void DDX_Text(CDataExchange* pDX, unsigned nIDC, double& value);
// Windows-1252 text; a multi-line edit's line ends are CR LF in the value.
void DDX_Text(CDataExchange* pDX, unsigned nIDC, std::string& value);
// Check boxes: 0 clear, 1 ticked.
void DDX_Check(CDataExchange* pDX, unsigned nIDC, int& value);
// Track bars (QSlider): the position.
void DDX_Slider(CDataExchange* pDX, unsigned nIDC, int& value);

// Range checks, run only when storing, against the control prepared last.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);

// The parsers behind DDX_Text; false for a text that is not such a number.
bool QN_ParseInt(const std::string& text, int& value);
bool QN_ParseUInt(const std::string& text, unsigned& value);
bool QN_ParseDouble(const std::string& text, double& value);
// "%.15g" in the C locale.
std::string QN_FormatDouble(double value);
