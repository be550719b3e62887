// The progress display of a long operation (the main window's status bar): a caption from
// the string table, a bar with positions 0 to 50, and its end. The core reaches it only
// through this interface; an operation that is given no progress (nullptr) shows none.
#pragma once

#include <cstdint>

class QN_Progress
{
public:
    enum : int
    {
        MaxPos = 50,  // the bar's range is 0 to MaxPos
    };

    virtual ~QN_Progress() = default;

    // Shows the caption (a string-table id) and the bar; a second call changes the caption.
    virtual void BeginProgress(unsigned nCaptionId) = 0;
    // Sets the bar to nPos, 0 to MaxPos.
    virtual void SetProgressPos(int nPos) = 0;
    // Hides the caption and the bar.
    virtual void EndProgress() = 0;

    // MaxPos * nDone / nTotal in 64 bits, so that no file size wraps the bar; 0 when the
    // total is 0, MaxPos when done reaches or passes the total.
    static int Step(uint64_t nDone, uint64_t nTotal)
    {
        if (nTotal == 0)
            return 0;
        if (nDone >= nTotal)
            return MaxPos;
        return static_cast<int>(MaxPos * nDone / nTotal);
    }

    // Shows the progress of a possibly absent QN_Progress for the lifetime of the object, so
    // that the bar is hidden also when the operation leaves by an exception. Only changes of
    // the bar's position are passed on.
    class Scope
    {
    public:
        Scope(QN_Progress* pProgress, unsigned nCaptionId) : m_pProgress(pProgress) { Begin(nCaptionId); }
        ~Scope() { End(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // A new caption; the bar starts again.
        void Begin(unsigned nCaptionId)
        {
            m_nPos = -1;
            if (m_pProgress)
                m_pProgress->BeginProgress(nCaptionId);
        }
        void Set(uint64_t nDone, uint64_t nTotal)
        {
            int nPos = Step(nDone, nTotal);
            if (m_pProgress && nPos != m_nPos) {
                m_nPos = nPos;
                m_pProgress->SetProgressPos(nPos);
            }
        }
        void End()
        {
            if (m_pProgress) {
                m_pProgress->EndProgress();
                m_pProgress = nullptr;
            }
        }

    private:
        QN_Progress* m_pProgress;
        int m_nPos = -1;
    };
};
