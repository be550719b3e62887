// Every diagram element carries a process-wide unique id, given at construction and never
// reused. The document maps the ids of the elements currently in the diagram to the
// elements, so that a view or dialog can hold a QN_ElementRef across changes that may free
// the element and still ask, in constant time, whether it is there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/QN_ElementPool.h"

class QN_ElementId
{
public:
    uint64_t GetElementId() const { return m_nElementId; }

    // Every element lives in the element pool. The deleting destructor of the element's own
    // class passes its size, so a delete through any base frees the right slot.
    static void* operator new(size_t nBytes) { return QN_ElementPool::Allocate(nBytes); }
    static void operator delete(void* p, size_t nBytes) noexcept { QN_ElementPool::Free(p, nBytes); }

protected:
    QN_ElementId() : m_nElementId(Next()) {}
    // A copy is a different element.
    QN_ElementId(const QN_ElementId&) : m_nElementId(Next()) {}
    QN_ElementId& operator=(const QN_ElementId&) { return *this; }

private:
    static uint64_t Next();
    const uint64_t m_nElementId;
};

// A reference to an element that survives the element: resolve it through the document
// (CQuarnelDoc::Resolve) at every use. Id 0 is no element.
struct QN_ElementRef
{
    uint64_t m_nId = 0;

    QN_ElementRef() = default;
    explicit QN_ElementRef(const QN_ElementId* p) : m_nId(p ? p->GetElementId() : 0) {}
    bool IsNull() const { return m_nId == 0; }
    bool operator==(const QN_ElementRef&) const = default;
};
