// Undo commands: the abstract command, the transaction that holds the commands of one
// editing operation, and the marker of a nested operation inside a transaction.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "model/CObject.h"

class CQuarnelDoc;

// Release modes: how a command leaves its list (the change is "applied" when the diagram
// shows it, "undone" when it does not).
enum QN_ReleaseMode : int
{
    QN_RELEASE_UNRECORDED = 0,  // recorded while recording is off; applied
    QN_RELEASE_FROM_UNDO = 1,   // dropped from the undo list; applied
    QN_RELEASE_FROM_REDO = 2,   // dropped from the redo list; undone
    QN_RELEASE_REDO_BACK = 3,   // undone; redo it first, then drop it applied
    QN_RELEASE_UNDO_BACK = 4,   // applied; undo it first, then drop it undone
};

class Cmd_BaseCommand : public CObject
{
    DECLARE_DYNAMIC(Cmd_BaseCommand)
public:
    // Execute mode 1 reverts the recorded change, 2 re-applies it. A command that cannot find
    // what it has to change returns false and changes nothing further.
    virtual bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) = 0;
    // Rolls back as the mode asks, deletes any owned element that ends outside the diagram,
    // and deletes the command itself.
    void Release(CQuarnelDoc* pDoc, int nReleaseMode);
    // Deleting a command directly frees the command only, never an element it holds.
    ~Cmd_BaseCommand() override = default;

    // Most commands are made after the change they record. Out of memory there, the memory the
    // document keeps for that moment is given up, so that the change is still recorded (and a
    // failed command can roll it back).
    static void* operator new(std::size_t nBytes);
    static void operator delete(void* p) noexcept;

protected:
    Cmd_BaseCommand() = default;
    // The roll-back of release modes 3 and 4; returns whether it succeeded (true when the
    // mode asks for none). Owning commands extend it to delete their element.
    virtual bool OnRelease(CQuarnelDoc* pDoc, int nReleaseMode);
    friend class Cmd_Composite;
};

// One transaction: the commands of one operation, newest first.
class Cmd_Composite : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_Composite)
public:
    explicit Cmd_Composite(std::string name = "Block cmd") : m_strName(std::move(name)) {}

    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;

    const std::string& GetName() const { return m_strName; }
    std::deque<Cmd_BaseCommand*>& Children() { return m_lstChildren; }
    const std::deque<Cmd_BaseCommand*>& Children() const { return m_lstChildren; }
    // Whether the transaction holds nothing but nesting markers.
    bool HoldsOnlyLabels() const;

    ~Cmd_Composite() override;

protected:
    bool OnRelease(CQuarnelDoc* pDoc, int nReleaseMode) override;

private:
    std::deque<Cmd_BaseCommand*> m_lstChildren;
    std::string m_strName;
};

// A marker inside a transaction: the begin of a nested operation (its depth, 2 for the first
// nested level) or the end of one (depth -1).
class Cmd_Label : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_Label)
public:
    explicit Cmd_Label(std::string text = "Label cmd", int nDepth = 0) : m_strText(std::move(text)), m_nDepth(nDepth) {}

    bool Execute(CQuarnelDoc*, int) override { return true; }

    const std::string& GetText() const { return m_strText; }
    int GetDepth() const { return m_nDepth; }

protected:
    bool OnRelease(CQuarnelDoc*, int) override { return true; }

private:
    std::string m_strText;
    int m_nDepth;
};
