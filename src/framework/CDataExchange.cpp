#include "framework/CDataExchange.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <charconv>
#include <cstdio>
#include <limits>

#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "framework/MessageBoxes.h"
#include "model/QN_Trim.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

std::string ControlText(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return QN_ToCp1252(edit->text());
    if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        // The program's texts keep CR LF line ends, as the platform's multi-line edits give them.
        QString s = text->toPlainText();
        s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        return QN_ToCp1252(s);
    }
    if (auto* label = qobject_cast<QLabel*>(w))
        return QN_ToCp1252(label->text());
    return std::string();
}

void SetControlText(QWidget* w, const std::string& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(QN_FromCp1252(value));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        QString s = QN_FromCp1252(value);
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text->setPlainText(s);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(QN_FromCp1252(value));
    }
}

void FailWith(CDataExchange* pDX, const std::string& text, unsigned nHelpId)
{
    AfxMessageBox(text, MB_ICONEXCLAMATION, nHelpId);
    pDX->Fail();
}

}  // namespace

QWidget* CDataExchange::PrepareCtrl(unsigned nIDC)
{
    m_pLastControl = GetDlgItem(m_pDlgWnd, nIDC);
    return m_pLastControl;
}

void CDataExchange::Fail()
{
    m_bFailed = true;
    if (!m_pLastControl)
        return;
    m_pLastControl->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(m_pLastControl))
        edit->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(m_pLastControl))
        text->selectAll();
}

bool QN_ParseInt(const std::string& text, int& value)
{
    std::string_view s = QN_Trim(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() == '+')
        return false;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    value = v;
    return true;
}

bool QN_ParseUInt(const std::string& text, unsigned& value)
{
    std::string_view s = QN_Trim(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() == '-' || s.front() == '+')
        return false;
    unsigned v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    value = v;
    return true;
}

bool QN_ParseDouble(const std::string& text, double& value)
{
    std::string_view s = QN_Trim(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() == '+')
        return false;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    value = v;
    return true;
}

std::string QN_FormatDouble(double value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

namespace {

// A number in an edit control: shown in its text form, read back by its parser; text the
// parser refuses fails the exchange with that message.
template <class T>
void ExchangeNumber(CDataExchange* pDX, unsigned nIDC, T& value, std::string (*format)(T),
                    bool (*parse)(const std::string&, T&), unsigned nIdsError)
{
    if (pDX->Failed())
        return;
    QWidget* w = pDX->PrepareCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        SetControlText(w, format(value));
        return;
    }
    if (!parse(ControlText(w), value))
        FailWith(pDX, QN_LoadString(nIdsError), nIdsError);
}

template <class T>
std::string DecimalText(T value)
{
    return std::to_string(value);
}

}  // namespace

void DDX_Text(CDataExchange* pDX, unsigned nIDC, int& value)
{
    ExchangeNumber<int>(pDX, nIDC, value, DecimalText<int>, QN_ParseInt, IDS_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, unsigned nIDC, unsigned& value)
{
    ExchangeNumber<unsigned>(pDX, nIDC, value, DecimalText<unsigned>, QN_ParseUInt, IDS_PARSE_UINT);
}

void DDX_Text(CDataExchange* pDX, unsigned nIDC, double& value)
{
    ExchangeNumber<double>(pDX, nIDC, value, QN_FormatDouble, QN_ParseDouble, IDS_PARSE_NUMBER);
}

void DDX_Text(CDataExchange* pDX, unsigned nIDC, std::string& value)
{
    if (pDX->Failed())
        return;
    QWidget* w = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(w);
    else
        SetControlText(w, value);
}

void DDX_Check(CDataExchange* pDX, unsigned nIDC, int& value)
{
    if (pDX->Failed())
        return;
    auto* box = qobject_cast<QCheckBox*>(pDX->PrepareCtrl(nIDC));
    if (!box)
        return;
    if (pDX->m_bSaveAndValidate)
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}

void DDX_Slider(CDataExchange* pDX, unsigned nIDC, int& value)
{
    if (pDX->Failed())
        return;
    auto* slider = qobject_cast<QSlider*>(pDX->PrepareCtrl(nIDC));
    if (!slider)
        return;
    if (pDX->m_bSaveAndValidate)
        value = slider->value();
    else
        slider->setValue(value);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (pDX->Failed() || !pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    FailWith(pDX, QN_FormatString(IDS_PARSE_INT_RANGE, {std::to_string(minVal), std::to_string(maxVal)}),
             IDS_PARSE_INT_RANGE);
}

void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal)
{
    if (pDX->Failed() || !pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    FailWith(pDX, QN_FormatString(IDS_PARSE_INT_RANGE, {std::to_string(minVal), std::to_string(maxVal)}),
             IDS_PARSE_INT_RANGE);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal)
{
    if (pDX->Failed() || !pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    FailWith(pDX, QN_FormatString(IDS_PARSE_NUMBER_RANGE, {QN_FormatDouble(minVal), QN_FormatDouble(maxVal)}),
             IDS_PARSE_NUMBER_RANGE);
}
