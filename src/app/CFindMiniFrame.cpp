#include "app/CFindMiniFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/CMainFrame.h"
#include "dialogs/CFindDialog.h"
#include "framework/Cp1252.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

CFindMiniFrame::CFindMiniFrame() = default;

int CFindMiniFrame::OnCreate()
{
    auto* dialog = new CFindDialog;
    if (!dialog->Create(this)) {
        delete dialog;
        return -1;
    }
    m_pDialog = dialog;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dialog);
    setFocusProxy(dialog);
    setFixedSize(dialog->sizeHint());
    return 0;
}

QWidget* CFindMiniFrame::CreateFor(CMainFrame* pMainFrame)
{
    auto* frame = new CFindMiniFrame;
    frame->setParent(pMainFrame, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    frame->setWindowTitle(QN_FromCp1252(QN_LoadString(IDS_FIND_CAPTION)));
    if (frame->OnCreate() != 0) {
        delete frame;
        return nullptr;
    }
    return frame;
}

void CFindMiniFrame::closeEvent(QCloseEvent* pEvent)
{
    // Closing only hides: the texts of the last search stay.
    pEvent->ignore();
    if (auto* main = dynamic_cast<CMainFrame*>(parentWidget()))
        main->HideFindWindow();
    else
        hide();
}

void CFindMiniFrame::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    // Shown by Layout > Find (which activates the window): the keyboard goes to "Find what".
    if (m_pDialog)
        m_pDialog->FocusFindWhat();
}

void CFindMiniFrame::keyPressEvent(QKeyEvent* pEvent)
{
    // Esc with the focus on the frame itself (the dialog takes it everywhere else).
    if (pEvent->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

bool CFindMiniFrame::event(QEvent* pEvent)
{
    // A tool window shares its main window's shortcuts, and Esc there is Layout > Select: here
    // Esc is the dialog's Cancel.
    if (pEvent->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(pEvent)->matches(QKeySequence::Cancel)) {
        pEvent->accept();
        return true;
    }
    return QWidget::event(pEvent);
}
