// The common base of the layout steps: small objects bound to one document, run once and
// destroyed.
#pragma once

#include <cstdint>

#include "model/CObject.h"

class CQuarnelDoc;
class QN_StageTimes;

class Alg_Base : public CObject
{
    DECLARE_DYNAMIC(Alg_Base)
public:
    explicit Alg_Base(CQuarnelDoc* pDoc) : m_pDoc(pDoc) {}
    ~Alg_Base() override = default;

    // Performs the step on the document.
    virtual void Run() = 0;
    // Stores the processor clock reading as the start reading.
    virtual void StartTimer();
    // Stores the end reading and, when neither reading is -1, replaces the start reading by
    // the ticks the step took.
    virtual void StopTimer();

    int32_t GetStartReading() const { return m_nStart; }
    int32_t GetEndReading() const { return m_nEnd; }

    // Where the step reports the wall time of its stages (the bench tool); none by default.
    void SetStageTimes(QN_StageTimes* pTimes) { m_pTimes = pTimes; }

protected:
    CQuarnelDoc* m_pDoc;
    int32_t m_nStart = 0;
    int32_t m_nEnd = 0;
    QN_StageTimes* m_pTimes = nullptr;
};
