// Small helpers of the bench tool and the benchmarks: wall-clock timing, the process's peak
// memory, one-line JSON output and a user interface that prints message boxes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "model/QN_UserInterface.h"

class CQuarnelDoc;

// Milliseconds since a point of the steady clock.
double MillisecondsSince(std::chrono::steady_clock::time_point start);

// The process's peak resident memory so far, in bytes.
uint64_t PeakMemoryBytes();
// Starts the peak over from the memory resident now (Linux: /proc/self/clear_refs), so that
// RecentPeakMemoryBytes gives the peak of what runs after it; false when the system cannot,
// and RecentPeakMemoryBytes then gives the process's peak.
bool ResetPeakMemory();
uint64_t RecentPeakMemoryBytes();
// The resident memory now (0 when the system cannot tell).
uint64_t ResidentMemoryBytes();

// Builds one JSON object, member by member: Add("n", 3).Begin("ms").Add("open", 1.5).End().
class JsonLine
{
public:
    JsonLine& Add(const char* key, int64_t value);
    JsonLine& Add(const char* key, double value);
    JsonLine& Add(const char* key, const std::string& value);
    JsonLine& Begin(const char* key);
    JsonLine& End();
    // The object's text, closing what is still open.
    std::string Text() const;

private:
    void Key(const char* key);
    std::string m_text = "{";
    int m_depth = 1;
    bool m_first = true;
};

// The counts of a diagram's elements and its extent, as the keys of the bench tool's output.
void AddDiagramCounts(JsonLine& json, const CQuarnelDoc& doc);

// Prints every message box's text on standard output (one line each) and answers it with its
// default button; counts the boxes shown.
class ConsoleUserInterface : public QN_UserInterface
{
public:
    ConsoleUserInterface();
    ~ConsoleUserInterface() override;
    int MessageBox(const std::string& text, unsigned style, unsigned helpId) override;
    int ShowErrorInfo(CQuarnelDoc& doc) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool EditDiagramProperties(CDiagramProperties&) override { return false; }
    bool EditPageSetup(CPrintPageInfo&) override { return false; }

    int m_nBoxes = 0;

private:
    QN_UserInterface* m_pPrevious;
};
