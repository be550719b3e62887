// The diagram file reader on arbitrary bytes: any input is either refused with an archive
// failure or opens to a diagram that saves, opens again and saves to the same bytes. Every
// crash, leak, hang or undefined behaviour is a finding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "DiagramBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQuarnelDoc doc;
    if (!LoadDiagram(doc, data, size))
        return 0;
    std::vector<uint8_t> first = StoreDiagram(doc);
    CQuarnelDoc again;
    if (!LoadDiagram(again, first.data(), first.size()))
        std::abort();  // a diagram that was accepted must read back
    if (StoreDiagram(again) != first)
        std::abort();  // and save to the same bytes
    return 0;
}
