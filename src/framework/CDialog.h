// CDialog: a modal or modeless dialog built in code. The dialog's template id is its own help
// id (0 when it has none). OnInitDialog runs once, before the dialog is first shown, and is
// where derived dialogs make their controls; accept() is OK and reject() is Cancel (Esc and the
// close box end in reject()). DoModal runs the dialog and answers IDOK or IDCANCEL; tests can
// put a runner in place of the modal loop.
#pragma once

#include <QDialog>
#include <functional>

class QKeyEvent;

class CDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CDialog(unsigned nIDTemplate = 0, QWidget* pParent = nullptr);

    unsigned GetTemplateId() const { return m_nIDHelp; }
    unsigned GetHelpId() const { return m_nIDHelp; }

    // Makes the controls (once); true.
    virtual bool OnInitDialog() { return true; }
    // Runs OnInitDialog if it has not run yet.
    void EnsureInitialized();

    // IDOK or IDCANCEL.
    virtual int DoModal();

    // Replaces the modal loop of every DoModal (tests); the runner gets the initialised dialog
    // and answers IDOK or IDCANCEL. nullptr restores the real loop.
    using Runner = std::function<int(CDialog&)>;
    static void SetModalRunner(Runner runner);

    // Showing makes the controls first, so that the dialog is sized to them.
    void setVisible(bool bVisible) override;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

    unsigned m_nIDHelp;

private:
    bool m_bInitialized = false;
};

// Shift+F10: the keyboard's other way to the context menu.
bool QN_IsContextMenuKey(const QKeyEvent& event);
// Asks the widget for its context menu as the Menu key does (a keyboard request at its centre;
// a widget that does not take it passes it on to its parent).
void QN_OpenKeyboardContextMenu(QWidget* pWidget);
