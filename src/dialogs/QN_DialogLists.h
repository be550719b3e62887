// Helpers of the element dialogs' lists: sorted entries that name an element by its reference
// (never by pointer: the diagram may change while a dialog is open), the "LISTITEMICON" image,
// the three relation lists of a stratum, and the comment text at the edit-control boundary.
#pragma once

#include <QIcon>
#include <QString>
#include <string>

#include "model/QN_ElementId.h"

class QListWidget;
class QListWidgetItem;
class QNCStratum;

// The 16 x 16 icon of a list entry.
QIcon QN_ListItemIcon();

// Adds an entry for the element, kept in the order of the list's sorted entries (ignoring
// case, as a sorted list box does; an entry goes after those with the same text). Returns
// its row.
int QN_AddSortedItem(QListWidget* pList, const QString& text, QN_ElementRef ref, const QIcon& icon = QIcon());
// The element an entry names, and the row of the entry naming the element (-1: none).
QN_ElementRef QN_ItemRef(const QListWidgetItem* pItem);
int QN_FindItem(const QListWidget* pList, QN_ElementRef ref);
// Deletes the entry of the row and leaves no entry selected (a list moves its current row to
// a neighbour when an entry is taken, which would choose an element the user never picked).
void QN_DeleteItem(QListWidget* pList, int nRow);

// Makes a list look like a small-icon list view.
void QN_SetSmallIconView(QListWidget* pList);

// The relation lists of a stratum or equal set: the later strata (from its in-relations),
// the earlier strata (from its out-relations) and the other members of its contemporary
// group, each entry the stratum's label (an equal set's member labels joined by "=").
void QN_FillRelationLists(const QNCStratum* pStratum, QListWidget* pLater, QListWidget* pEarlier,
                          QListWidget* pContemporary, const QIcon& icon);

// Comments are stored with CR LF line ends; the edit fields use LF.
QString QN_CommentToEdit(const std::string& comment);
std::string QN_CommentFromEdit(const QString& text);
