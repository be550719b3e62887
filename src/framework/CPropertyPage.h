// CPropertyPage: one page of a property sheet. Its controls are made when the sheet starts
// (OnInitDialog); OnSetActive and OnKillActive run when it gains and loses the
// front (OnKillActive answering false keeps it in front, for a value that failed validation);
// OnOK and OnCancel run when the sheet closes, for pages that were made. A page is not a
// dialog of its own for the keyboard: Esc and Enter go on to its sheet (Cancel and OK).
#pragma once

#include <string>

class QKeyEvent;

#include "framework/CDialog.h"

class CPropertyPage : public CDialog
{
    Q_OBJECT
public:
    // The caption comes from the string id; 0 takes the caption set on the widget.
    explicit CPropertyPage(unsigned nIDTemplate = 0, unsigned nIDCaption = 0);

    QString GetCaption() const { return m_strCaption; }
    void SetCaption(const QString& caption) { m_strCaption = caption; }
    bool IsInitialized() const { return m_bPageInitialized; }
    void InitializePage();

    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive() { return true; }
    virtual void OnOK() {}
    virtual void OnCancel() {}

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    QString m_strCaption;
    bool m_bPageInitialized = false;
};
