// The root of every class that has a run-time class record: diagram elements, the document,
// undo commands, the pending error and the update hint.
#pragma once

#include <cstdint>
#include <string_view>

class CArchive;
class CObject;

// A run-time class record: the class name, its schema number (for serializable classes),
// its base class and a factory for the default constructor (only for classes that a
// diagram file may create by name).
struct CRuntimeClass
{
    const char* m_lpszClassName;
    uint16_t m_wSchema;                 // 0xFFFF for classes that are not serializable
    const CRuntimeClass* m_pBaseClass;  // nullptr for CObject
    CObject* (*m_pfnCreateObject)();    // nullptr when the class cannot be created by name

    bool IsDerivedFrom(const CRuntimeClass* pBase) const;
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

    // The serializable class of that name, or nullptr. The registry is the fixed table of
    // every class a diagram file may hold (model/ClassRegistry.cpp).
    static const CRuntimeClass* FromName(std::string_view name);
};

class CObject
{
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

#define DECLARE_DYNAMIC(cls)                                   \
public:                                                        \
    static const CRuntimeClass class##cls;                     \
    static const CRuntimeClass* GetThisClass() { return &class##cls; } \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_SERIAL(cls)                                    \
    DECLARE_DYNAMIC(cls)                                       \
    static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(cls, base)                                                        \
    const CRuntimeClass cls::class##cls = {#cls, 0xFFFF, RUNTIME_CLASS(base), nullptr};      \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

#define IMPLEMENT_SERIAL(cls, base, schema)                                                         \
    CObject* cls::CreateObject() { return new cls; }                                                \
    const CRuntimeClass cls::class##cls = {#cls, schema, RUNTIME_CLASS(base), &cls::CreateObject};  \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

// Type test and cast in one step; nullptr when the object is not of that class.
template <class T>
T* DynamicDowncast(CObject* p)
{
    return p && p->IsKindOf(T::GetThisClass()) ? static_cast<T*>(p) : nullptr;
}
template <class T>
const T* DynamicDowncast(const CObject* p)
{
    return p && p->IsKindOf(T::GetThisClass()) ? static_cast<const T*>(p) : nullptr;
}
