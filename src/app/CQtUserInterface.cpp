/*
 * Answers the core's requests to the user with Qt message boxes, modal dialogs and the override
 * cursor. Message boxes and dialogs live on the stack and block until closed, then come back as an
 * ID or a bool. ShowErrorInfo and the two Edit methods call their std::function member when one is
 * set and build the real dialog only otherwise. Wait cursor calls are counted, so each Begin needs
 * its End.
 */
#include "app/CQtUserInterface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "dialogs/CErrorInfoDialog.h"
#include "framework/CHelpService.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CWinApp.h"
#include "framework/Cp1252.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_Error.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "printing/qt/CPrintPageInfoSetupSheet.h"
#include "settings/CDiagramPropertiesSetupSheet.h"

namespace {

// F1 in a message box asks for the box's help topic.
class BoxHelpFilter : public QObject
{
public:
    BoxHelpFilter(QObject* parent, unsigned helpId) : QObject(parent), m_helpId(helpId) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sits on the box, not on its buttons: a focused button ignores F1, and Qt then
        // passes the key press up to the box. Returning true ends its handling there.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            CHelpService::Get().WinHelp(qobject_cast<QWidget*>(watched), HELP_CONTEXT, QN_PromptHelpId(m_helpId));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    unsigned m_helpId;
};

// The window the core's dialogs belong to: the modal dialog in front when the request comes
// from one (Stratum Info's OK), else the program's main window. The dialog opens centred over
// it, and the window manager keeps it above it (and above the navigator, a tool window of the
// main window).
QWidget* DialogOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        return app->m_pMainWnd;
    // Reached while there is no main window yet; this may be null too, and the dialog then has no
    // owner.
    return QApplication::activeWindow();
}

}  // namespace

CQtUserInterface::CQtUserInterface() = default;

CQtUserInterface::~CQtUserInterface()
{
    // A wait still open here would leave the whole application with the wait cursor, so the count
    // is run down to 0.
    while (m_nWaitDepth > 0)
        EndWaitCursor();
}

int CQtUserInterface::MessageBox(const std::string& text, unsigned style, unsigned helpId)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QN_FromCp1252(QN_LoadString(IDS_APP_TITLE)));
    box.setText(QN_FromCp1252(text));
    // The style packs two choices: bits 4 to 7 pick the icon, bits 0 to 3 the buttons. MB_YESNO |
    // MB_ICONQUESTION is 0x24, giving 0x20 here and 0x04 below.
    switch (style & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Button
    {
        QMessageBox::StandardButton button;
        int result;
    };
    // Order matters: the first entry becomes the default button, and the last one supplies the
    // answer when no button was clicked.
    std::vector<Button> buttons;
    switch (style & 0x0F) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const Button& b : buttons)
        all |= b.button;
    box.setStandardButtons(all);
    box.setDefaultButton(buttons.front().button);
    // Esc answers Cancel, or No where there is no Cancel, or OK.
    box.setEscapeButton(buttons.size() == 2 && buttons[1].button == QMessageBox::No ? QMessageBox::No
                                                                                    : buttons.back().button);
    // The box is the filter's parent and deletes it. A help ID of 0 means no topic, so F1 stays
    // unhandled.
    if (helpId != 0)
        box.installEventFilter(new BoxHelpFilter(&box, helpId));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const Button& b : buttons)
        if (clicked == box.button(b.button))
            return b.result;
    // No listed button matched: the answer is the declining one, IDCANCEL or IDNO, and IDOK only
    // for a box with OK alone.
    return buttons.size() == 1 ? IDOK : (buttons.back().result);
}

int CQtUserInterface::ShowErrorInfo(CQuarnelDoc& doc)
{
    if (m_showErrorInfo)
        return m_showErrorInfo(doc);
    CErrorInfoDialog dlg(doc, DialogOwner());
    return dlg.DoModal();
}

void CQtUserInterface::BeginWaitCursor()
{
    if (m_nWaitDepth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQtUserInterface::EndWaitCursor()
{
    // Only the outermost pair touches Qt's cursor stack: Begin, Begin, End, End counts 1, 2, 1, 0,
    // setting at the first and restoring at the last. Testing the depth first keeps an extra End
    // from going below 0.
    if (m_nWaitDepth > 0 && --m_nWaitDepth == 0)
        QApplication::restoreOverrideCursor();
}

bool CQtUserInterface::EditDiagramProperties(CDiagramProperties& props)
{
    if (m_editDiagramProperties)
        return m_editDiagramProperties(props);
    CDiagramPropertiesSetupSheet sheet(IDS_DIAGRAM_SETTINGS_CAPTION, props, DialogOwner(), 0);
    return sheet.DoModal() == IDOK;
}

bool CQtUserInterface::EditPageSetup(CPrintPageInfo& info)
{
    if (m_editPageSetup)
        return m_editPageSetup(info);
    CPrintPageInfoSetupSheet sheet(IDS_SECTION_PAGE_SETUP, &info, DialogOwner(), 0);
    return sheet.DoModal() == IDOK;
}
