// A small document for tests, set up as a new diagram of the default extent, with helpers
// that place nodes the way the editing operations do: inside a transaction, with the
// node's creation recorded before it is inserted so that a roll-back frees it.
#pragma once

#include <string>

#include "editing/Cmd_Commands.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"

struct DocFixture
{
    CQuarnelDoc doc;

    DocFixture() { doc.InitNewDiagram(); }

    // Creates a node in its own transaction; nullptr (and nothing left behind) when refused.
    template <class T>
    T* Place(T* pNode)
    {
        doc.BeginTransaction("place");
        doc.RecordCommand(new Cmd_Object(pNode, Cmd_Object::Created), QN_EXEC_NEW);
        if (!doc.InsertNode(pNode)) {
            doc.AbortTransaction();
            return nullptr;
        }
        doc.EndTransaction();
        return pNode;
    }
    QNCStratum* Stratum(int level, int position, const std::string& label)
    {
        auto* s = new QNCStratum(level, position);
        s->SetLabel(label);
        return Place(s);
    }
    QNCDummy* Dummy(int level, int position) { return Place(new QNCDummy(level, position)); }

    // Removes a node in its own transaction, recording its removal after it left the list.
    void Remove(QNCObject* pNode)
    {
        doc.BeginTransaction("remove");
        doc.RemoveNode(pNode);
        doc.RecordCommand(new Cmd_Object(pNode, Cmd_Object::Removed), QN_EXEC_NEW);
        doc.EndTransaction();
    }
};
