/*
 * Builds the About box in code: the icon stands at the left, a column of wrapped text lines beside
 * it, and an OK button below. The constructor just passes on the dialog id; the widgets come into
 * being in OnInitDialog, as children of the dialog, and are deleted with it.
 */
#include "app/CAboutDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/QN_AppIcon.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

CAboutDialog::CAboutDialog(QWidget* pParent) : CDialog(IDD_ABOUTBOX, pParent) {}

bool CAboutDialog::OnInitDialog()
{
    // The resource text is in code page 1252 and must be converted before Qt shows it; the title
    // and the lines below take the program name from this one string.
    QString name = QN_FromCp1252(QN_LoadString(IDS_MAINFRAME_TITLE));
    setWindowTitle(tr("About %1").arg(name));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(QN_AppIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);

    auto* texts = new QVBoxLayout;
    const QString lines[] = {
        QStringLiteral("%1 Version 0.1").arg(name),
        tr("An editor of stratigraphic sequence diagrams."),
        tr("Written by the %1 developers.").arg(name),
        tr("Telephone: +1 555 0100    E-mail: quarnel@example.org"),
        tr("This program is provided as it is, without warranty of any kind; you use it at your own risk."),
        tr("Copyright the %1 developers. All rights reserved.").arg(name),
    };
    for (const QString& line : lines) {
        auto* label = new QLabel(line, this);
        label->setWordWrap(true);
        texts->addWidget(label);
    }
    // The stretch of 1 gives the texts the width that the icon leaves over.
    top->addLayout(texts, 1);
    layout->addLayout(top);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Gives Qt's standard button the control id IDOK, so code that looks controls up by id can
    // find it.
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Ok), IDOK);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDialog::accept);
    layout->addWidget(buttons);
    // About seventy characters of the dialog's font; the texts wrap inside and set the height.
    setFixedWidth(fontMetrics().averageCharWidth() * 70);
    return true;
}
