// The diagram file reader on arbitrary bytes: any input is either refused with an archive
// failure or opens to a diagram that saves, opens again and saves to the same bytes. Every
// crash, leak, hang or undefined behaviour is a finding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"

namespace {

std::vector<uint8_t> Store(CQuarnelDoc& doc)
{
    std::vector<uint8_t> out;
    CArchive ar(&out, &doc);
    doc.Serialize(ar);
    return out;
}

bool Load(CQuarnelDoc& doc, const uint8_t* data, size_t size)
{
    try {
        CArchive ar(data, size, &doc);
        doc.Serialize(ar);
    } catch (const CArchiveException&) {
        doc.DeleteContents();
        return false;
    }
    doc.AfterRead();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQuarnelDoc doc;
    if (!Load(doc, data, size))
        return 0;
    std::vector<uint8_t> first = Store(doc);
    CQuarnelDoc again;
    if (!Load(again, first.data(), first.size()))
        std::abort();  // a diagram that was accepted must read back
    if (Store(again) != first)
        std::abort();  // and save to the same bytes
    return 0;
}
