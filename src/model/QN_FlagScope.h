// Sets a flag for the length of a scope and gives back the value it had when the scope is
// left, by return or by exception: the document's undo recording and track upkeep, and the
// application's import and export flags, are never left switched by a failed step.
#pragma once

class QN_FlagScope
{
public:
    QN_FlagScope(bool& flag, bool bValue) : m_flag(flag), m_bKept(flag) { m_flag = bValue; }
    ~QN_FlagScope() { Restore(); }
    QN_FlagScope(const QN_FlagScope&) = delete;
    QN_FlagScope& operator=(const QN_FlagScope&) = delete;

    // Gives the value back before the scope ends; later calls and the end of the scope leave
    // the flag alone.
    void Restore()
    {
        if (!m_bRestored)
            m_flag = m_bKept;
        m_bRestored = true;
    }
    // The value the flag had when the scope began.
    bool Kept() const { return m_bKept; }

private:
    bool& m_flag;
    bool m_bKept;
    bool m_bRestored = false;
};
