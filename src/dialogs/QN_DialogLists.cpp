/*
 * Fills and reads list widgets whose entries carry an element's id in Qt::UserRole, and converts
 * comment text between the model and the edit fields. QN_AddSortedItem writes the id and
 * QN_ItemRef reads it back, so both must agree on role and type; QN_FindItem and
 * QN_FillRelationLists build on these two.
 */
#include "dialogs/QN_DialogLists.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>

#include "framework/Cp1252.h"
#include "model/Elements.h"

QIcon QN_ListItemIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRect(1, 4, 13, 8), 3, 3);
    painter.fillRect(QRect(4, 7, 7, 2), Qt::darkBlue);
    return QIcon(pixmap);
}

// Inserts before the first entry that compares greater, or at the end if there is none. With "A"
// and "b" listed, "a" equals "A" and is less than "b", so it goes to row 1. The scan relies on the
// list being in this order already.
int QN_AddSortedItem(QListWidget* pList, const QString& text, QN_ElementRef ref, const QIcon& icon)
{
    int row = pList->count();
    for (int i = 0; i < pList->count(); ++i) {
        if (QString::compare(pList->item(i)->text(), text, Qt::CaseInsensitive) > 0) {
            row = i;
            break;
        }
    }
    auto* item = new QListWidgetItem(icon, text);
    item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(ref.m_nId));
    pList->insertItem(row, item);
    return row;
}

QN_ElementRef QN_ItemRef(const QListWidgetItem* pItem)
{
    QN_ElementRef ref;
    if (pItem)
        ref.m_nId = pItem->data(Qt::UserRole).toULongLong();
    return ref;
}

int QN_FindItem(const QListWidget* pList, QN_ElementRef ref)
{
    for (int i = 0; i < pList->count(); ++i)
        if (QN_ItemRef(pList->item(i)) == ref)
            return i;
    return -1;
}

void QN_DeleteItem(QListWidget* pList, int nRow)
{
    // takeItem gives up the list's ownership of the entry, so it has to be deleted here.
    delete pList->takeItem(nRow);
    pList->setCurrentRow(-1);
    pList->clearSelection();
}

void QN_SetSmallIconView(QListWidget* pList)
{
    pList->setViewMode(QListView::ListMode);
    pList->setFlow(QListView::TopToBottom);
    pList->setWrapping(true);
    pList->setResizeMode(QListView::Adjust);
    pList->setIconSize(QSize(16, 16));
}

void QN_FillRelationLists(const QNCStratum* pStratum, QListWidget* pLater, QListWidget* pEarlier,
                          QListWidget* pContemporary, const QIcon& icon)
{
    // A null list or a null stratum is skipped, so a caller may pass null for a list it does not
    // show.
    auto add = [&](QListWidget* list, const QNCStratum* s) {
        if (list && s)
            QN_AddSortedItem(list, QN_FromCp1252(s->GetLabel(-1)), QN_ElementRef(s), icon);
    };
    for (const QNCRelation* r : pStratum->m_aInRelations)
        add(pLater, r->m_pFrom);
    for (const QNCRelation* r : pStratum->m_aOutRelations)
        add(pEarlier, r->m_pTo);
    if (pStratum->m_pConGroup)
        for (const QNCStratum* s : pStratum->m_pConGroup->m_lstMembers)
            if (s != pStratum)
                add(pContemporary, s);
}

QString QN_CommentToEdit(const std::string& comment)
{
    QString text = QN_FromCp1252(comment);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string QN_CommentFromEdit(const QString& text)
{
    QString t = text;
    // Line ends are first reduced to LF; otherwise a CR LF already in the text would become CR CR
    // LF in the next step.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return QN_ToCp1252(t);
}
