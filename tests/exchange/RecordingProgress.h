// A progress display for tests: records every call in order.
#pragma once

#include <string>
#include <vector>

#include "exchange/QN_Progress.h"

class RecordingProgress : public QN_Progress
{
public:
    struct Event
    {
        char kind;        // 'b' begin, 's' set, 'e' end
        unsigned value;   // the caption id of a begin, the position of a set
        bool operator==(const Event&) const = default;
    };

    void BeginProgress(unsigned nCaptionId) override { m_events.push_back({'b', nCaptionId}); }
    void SetProgressPos(int nPos) override { m_events.push_back({'s', static_cast<unsigned>(nPos)}); }
    void EndProgress() override { m_events.push_back({'e', 0}); }

    // The positions set after the begin with the caption, up to the next begin or end.
    std::vector<unsigned> PositionsAfter(unsigned nCaptionId) const
    {
        std::vector<unsigned> out;
        bool bIn = false;
        for (const Event& e : m_events) {
            if (e.kind == 'b')
                bIn = e.value == nCaptionId;
            else if (e.kind == 'e')
                bIn = false;
            else if (bIn)
                out.push_back(e.value);
        }
        return out;
    }
    // The captions begun, in order, and whether the last event is the one end.
    std::vector<unsigned> Captions() const
    {
        std::vector<unsigned> out;
        for (const Event& e : m_events)
            if (e.kind == 'b')
                out.push_back(e.value);
        return out;
    }
    int EndCount() const
    {
        int n = 0;
        for (const Event& e : m_events)
            n += e.kind == 'e';
        return n;
    }

    std::vector<Event> m_events;
};
