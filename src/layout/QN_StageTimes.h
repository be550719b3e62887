// Wall-clock times of the stages of one layout run, in the order the stages ran. Filled only
// when a caller asks for it (the bench tool); the layout itself never reads it.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

class QN_StageTimes
{
public:
    void Add(std::string stage, double ms) { m_aStages.emplace_back(std::move(stage), ms); }
    const std::vector<std::pair<std::string, double>>& Stages() const { return m_aStages; }
    // The summed time of a stage (0 when it did not run).
    double Get(const std::string& stage) const
    {
        double ms = 0;
        for (const auto& [name, t] : m_aStages)
            if (name == stage)
                ms += t;
        return ms;
    }
    void Clear() { m_aStages.clear(); }

private:
    std::vector<std::pair<std::string, double>> m_aStages;
};

// Measures one stage from construction to destruction into the times, when there are any.
class QN_StageTimer
{
public:
    QN_StageTimer(QN_StageTimes* pTimes, const char* stage)
        : m_pTimes(pTimes), m_stage(stage), m_start(std::chrono::steady_clock::now()) {}
    ~QN_StageTimer()
    {
        if (m_pTimes)
            m_pTimes->Add(m_stage,
                          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count());
    }
    QN_StageTimer(const QN_StageTimer&) = delete;
    QN_StageTimer& operator=(const QN_StageTimer&) = delete;

private:
    QN_StageTimes* m_pTimes;
    const char* m_stage;
    std::chrono::steady_clock::time_point m_start;
};
