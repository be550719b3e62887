// The object archive: one stream of little-endian items (numbers, counts, texts, class records
// and object references) in which objects reached from several places are written in full at
// their first reference and as back references afterwards. Classes and objects share one
// index space, starting at 1 (0 is "no object").
//
// A storing archive appends to a byte buffer, optionally draining it into a sink (a file); a
// loading archive reads from a byte buffer that holds the whole file, so that every length and
// count is checked against the bytes that are left before anything is allocated.
//
// Objects nest: a stratum's body holds its relations, whose bodies hold the next strata, and
// so on, so a long chain nests twice as deep as it is long. The bodies of the classes that a
// diagram file holds are therefore coroutines (CArchiveTask) that the archive runs on a stack
// of its own: nesting takes heap memory, never call-stack depth. A body reaches a nested
// object with `co_await ar.AwaitWriteObject(p)` / `co_await ar.AwaitReadObject(pClass)` and
// a base class's body with `co_await BaseBody(...)`. Classes without such a body (plain
// records) use Serialize and the plain WriteObject/ReadObject, which nest on the call stack.
//
// Every reader failure throws CArchiveException with its cause; a failing sink throws
// CFileException. A loading archive owns every object it created until
// ReleaseCreatedObjects(): when the archive is destroyed first (a failed read), it deletes them.
#pragma once

#include <coroutine>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/CObject.h"

class CDocument;
class CArchive;

// ----- exceptions -----

class CArchiveException : public std::exception
{
public:
    enum Cause : int
    {
        none = 0,
        genericException = 1,
        readOnly = 2,     // a write on a loading archive
        endOfFile = 3,    // the data ends before an item is complete, or a length does not fit
        writeOnly = 4,    // a read on a storing archive
        badIndex = 5,     // an index not given out, of the wrong kind, or the counter exhausted
        badClass = 6,     // an unknown class, or one not derived from the requested class
        badSchema = 7,    // a body meets a schema its class does not know
    };

    explicit CArchiveException(Cause cause, std::string fileName = {})
        : m_cause(cause), m_strFileName(std::move(fileName))
    {
    }
    const char* what() const noexcept override;

    Cause m_cause;
    std::string m_strFileName;
};

class CFileException : public std::exception
{
public:
    // The causes of file-system failures; each has its message text (GetErrorMessage).
    enum Cause : int
    {
        none = 0,
        genericException = 1,   // "An unknown error occurred while accessing %1."
        fileNotFound = 2,       // "%1 was not found."
        badPath = 3,            // "%1 contains an invalid path."
        tooManyOpenFiles = 4,   // "%1 could not be opened because there are too many open files."
        accessDenied = 5,       // "Access to %1 was denied."
        invalidFile = 6,        // "An invalid file handle was associated with %1."
        removeCurrentDir = 7,   // "%1 could not be removed because it is the current directory."
        directoryFull = 8,      // "%1 could not be created because the directory is full."
        badSeek = 9,            // "Seek failed on %1"
        hardIO = 10,            // "A hardware I/O error was reported while accessing %1."
        sharingViolation = 11,  // "A sharing violation occurred while accessing %1."
        lockViolation = 12,     // "A locking violation occurred while accessing %1."
        diskFull = 13,          // "Disk full while accessing %1."
        endOfFile = 14,         // "An attempt was made to access %1 past its end."
    };

    CFileException(Cause cause, int nOsError, std::string fileName)
        : m_cause(cause), m_lOsError(nOsError), m_strFileName(std::move(fileName))
    {
    }
    const char* what() const noexcept override;

    // The cause that an errno value stands for.
    static Cause OsErrorToCause(int nErrno);
    // Throws the CFileException of an errno value for the file.
    [[noreturn]] static void ThrowOsError(int nErrno, const std::string& fileName);
    // The string-table id of the cause's text (61857 + cause - 1; generic for none).
    unsigned GetMessageId() const;
    // The cause's text with %1 replaced by the file name.
    std::string GetErrorMessage() const;

    Cause m_cause;
    int m_lOsError;
    std::string m_strFileName;
};

// ----- bodies as coroutines -----

// A body (or part of a body) that stores or reads itself through the archive. Created
// suspended; the archive runs it. Awaiting a task from inside another task runs it as a
// sub-body on the archive's stack.
class CArchiveTask
{
public:
    struct promise_type
    {
        CArchive* m_pArchive = nullptr;
        std::exception_ptr m_exception;

        CArchiveTask get_return_object() { return CArchiveTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { m_exception = std::current_exception(); }

        // Frames come from a per-thread pool: a file's bodies take and give back frames of
        // the same few sizes in quick succession.
        static void* operator new(size_t nBytes);
        static void operator delete(void* p, size_t nBytes) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    CArchiveTask() = default;
    explicit CArchiveTask(Handle h) : m_handle(h) {}
    CArchiveTask(CArchiveTask&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    CArchiveTask& operator=(CArchiveTask&& other) noexcept;
    CArchiveTask(const CArchiveTask&) = delete;
    CArchiveTask& operator=(const CArchiveTask&) = delete;
    ~CArchiveTask()
    {
        if (m_handle)
            m_handle.destroy();
    }

    Handle Release()
    {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

    // co_await of a sub-body: pushes it onto the archive's stack; the awaiting body resumes
    // when the sub-body has finished.
    bool await_ready() const noexcept { return !m_handle; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

// A body function: the coroutine that stores or reads an object of one class.
using CArchiveBodyFn = CArchiveTask (*)(CObject* pObject, CArchive& ar);

// What the archive knows of each class a file may hold (model/ClassRegistry.cpp).
struct CArchiveClassInfo
{
    const CRuntimeClass* m_pClass;
    CArchiveBodyFn m_pfnBody;   // nullptr: the class's Serialize is its body
    bool m_bObjectRecord;       // whether an object of the class may stand in a file
};
// The entry of a class, or nullptr when a file may not hold the class.
const CArchiveClassInfo* QN_FindArchiveClass(const CRuntimeClass* pClass);

// ----- the archive -----

// Receives the bytes of a storing archive; throws CFileException when they cannot be written.
class CArchiveSink
{
public:
    virtual ~CArchiveSink() = default;
    virtual void Write(const uint8_t* pData, size_t nBytes) = 0;
};

class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
    };

    // The least number of bytes one element of a collection takes: a count larger than the
    // rest of the data can hold is an end of file.
    enum : size_t
    {
        ElementObject = 2,
        ElementText = 1,
        ElementValue = 4,
    };

    // The index counter never reaches this value.
    static constexpr uint32_t MaxIndex = 0x3FFFFFFE;

    // A storing archive appending to pOut (nullptr: a buffer of its own, see GetBuffer).
    explicit CArchive(std::vector<uint8_t>* pOut = nullptr, CDocument* pDocument = nullptr);
    // A storing archive that drains its buffer into the sink (call Flush at the end).
    explicit CArchive(CArchiveSink& sink, CDocument* pDocument = nullptr);
    // A loading archive over nBytes of data (not copied: the data must outlive the archive).
    CArchive(const uint8_t* pData, size_t nBytes, CDocument* pDocument = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    CDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(CDocument* pDocument) { m_pDocument = pDocument; }
    // The file name the exceptions carry.
    void SetFileName(std::string fileName) { m_strFileName = std::move(fileName); }
    const std::string& GetFileName() const { return m_strFileName; }

    // ----- storing -----
    void WriteByte(uint8_t b) { Append(&b, 1); }
    void WriteWord(uint16_t w)
    {
        const uint8_t b[2] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)};
        Append(b, 2);
    }
    void WriteDWord(uint32_t dw)
    {
        const uint8_t b[4] = {static_cast<uint8_t>(dw), static_cast<uint8_t>(dw >> 8), static_cast<uint8_t>(dw >> 16),
                              static_cast<uint8_t>(dw >> 24)};
        Append(b, 4);
    }
    void WriteInt32(int32_t n) { WriteDWord(static_cast<uint32_t>(n)); }
    void WriteBool(bool b) { WriteWord(b ? 1 : 0); }
    void Write(const void* pData, size_t nBytes);  // a raw block
    void WriteCount(uint32_t n);
    void WriteString(std::string_view text);
    void WriteInt32Array(const std::vector<int32_t>& a);
    void WriteUInt32Array(const std::vector<uint32_t>& a);
    void WriteStringArray(const std::vector<std::string>& a);
    // A known class record when the class has an index, otherwise a new one with the class's
    // current schema and name; the class then receives the next index.
    void WriteClass(const CRuntimeClass* pClass);
    // No object, a known object, or a new object in full (class record, index, body).
    void WriteObject(const CObject* pObject);
    // A hint that the objects will be written soon: their entries in the writer's map are
    // fetched from memory at once, rather than one lookup after the other.
    void PrefetchObject(const CObject* pObject) const { m_mapWritten.Prefetch(pObject); }
    template <class Container>
    void PrefetchObjects(const Container& c) const
    {
        for (const auto* p : c)
            m_mapWritten.Prefetch(p);
    }
    // Sends what is buffered to the sink (nothing without a sink).
    void Flush();
    // Room in the writer's table for n objects and classes in all, so that a large diagram
    // is not rehashed as it is written.
    void ReserveWritten(size_t n) { m_mapWritten.Reserve(n); }
    // The bytes written so far, when the archive has no sink.
    const std::vector<uint8_t>& GetBuffer() const { return *m_pOut; }

    // ----- loading -----
    uint8_t ReadByte()
    {
        NeedLoading(1);
        return m_pData[m_nPos++];
    }
    uint16_t ReadWord()
    {
        NeedLoading(2);
        const uint8_t* p = m_pData + m_nPos;
        m_nPos += 2;
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    uint32_t ReadDWord()
    {
        NeedLoading(4);
        const uint8_t* p = m_pData + m_nPos;
        m_nPos += 4;
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadDWord()); }
    bool ReadBool() { return ReadWord() != 0; }
    void Read(void* pData, size_t nBytes);  // a raw block; end of file when it does not fit
    void Skip(size_t nBytes);
    // A count; end of file when count * nMinElementBytes exceeds the bytes left.
    uint32_t ReadCount(size_t nMinElementBytes);
    std::string ReadString();
    void ReadInt32Array(std::vector<int32_t>& a);
    void ReadUInt32Array(std::vector<uint32_t>& a);
    void ReadStringArray(std::vector<std::string>& a);
    // Reads a class record that must be pRequested or derived from it (nullptr: any class)
    // and sets the object schema to the schema that applies to the class.
    const CRuntimeClass* ReadClass(const CRuntimeClass* pRequested = nullptr);
    // Reads an object reference: nullptr for none, a known object, or a new object created by
    // its class's factory. With pRequested, the object must be of that class or derived.
    CObject* ReadObject(const CRuntimeClass* pRequested = nullptr);
    // n object references in a row, appended to out, as n calls of ReadObject would read
    // them; the table entries of references to known objects are fetched a few ahead.
    void ReadObjects(uint32_t n, std::vector<CObject*>& out);
    template <class T>
    T* ReadObjectOf()
    {
        return static_cast<T*>(ReadObject(T::GetThisClass()));
    }
    size_t GetBytesLeft() const { return m_nSize - m_nPos; }
    size_t GetPosition() const { return m_nPos; }

    // The schema the body being read must follow, resetting it to -1 (not set).
    int GetObjectSchema();
    void SetObjectSchema(int nSchema) { m_nObjectSchema = nSchema; }

    // How many objects this archive created (and still owns) in all.
    size_t GetCreatedCount() const { return m_nCreatedObjects - m_nReleasedObjects + m_aAdopted.size(); }
    // Calls f(object, its class) for every object this archive still owns: those its
    // references created, in creation order, then those adopted.
    template <class F>
    void ForEachCreated(F f) const
    {
        for (size_t k = m_nReleasedBelow; k < m_aLoaded.Size(); ++k)
            if (const LoadEntry e = m_aLoaded[k]; e.IsObject())
                f(e.Object(), ObjectClass(e));
        for (CObject* p : m_aAdopted)
            f(p, p->GetRuntimeClass());
    }
    // Hands the created objects over to the caller: the archive no longer deletes them.
    void ReleaseCreatedObjects()
    {
        m_nReleasedBelow = m_aLoaded.Size();
        m_nReleasedObjects = m_nCreatedObjects;
        m_aAdopted.clear();
    }
    // Makes the archive own an object that a reader created itself (deleted with the others
    // when the read fails; at once when even this fails).
    void AdoptObject(CObject* pObject);

    // Ids that a body of an older schema names in place of references, held per object for
    // the reader that resolves them.
    void HoldIds(const CObject* pObject, std::vector<uint32_t> ids) { m_mapHeldIds[pObject] = std::move(ids); }
    std::vector<uint32_t> TakeHeldIds(const CObject* pObject);
    // Objects read by a body of an older schema that stores none of their links to other
    // elements, noted for the reader that rebuilds those links from the elements naming them.
    void NoteLinksNotStored(const CObject* pObject) { m_setLinksNotStored.insert(pObject); }
    bool LinksNotStored(const CObject* pObject) const
    {
        return !m_setLinksNotStored.empty() && m_setLinksNotStored.count(pObject) != 0;
    }

    // ----- inside bodies -----
    // Awaitable forms of WriteObject and ReadObject for body coroutines: a new object's body
    // runs on the archive's stack before the awaiting body goes on.
    struct WriteObjectAwaiter
    {
        CArchive& m_ar;
        CObject* m_pNew;  // the new object whose body must run, or nullptr
        CArchiveBodyFn m_pfnBody;
        bool await_ready() const noexcept { return m_pNew == nullptr; }
        void await_suspend(CArchiveTask::Handle parent);
        void await_resume() const noexcept {}
    };
    struct ReadObjectAwaiter
    {
        CArchive& m_ar;
        CObject* m_pObject;  // the object read (a new one still without its body)
        CArchiveBodyFn m_pfnBody;  // the body a new object must read, or nullptr
        int m_nPrevSchema;
        bool await_ready() const noexcept { return m_pfnBody == nullptr; }
        void await_suspend(CArchiveTask::Handle parent);
        CObject* await_resume() const noexcept { return m_pObject; }
    };
    WriteObjectAwaiter AwaitWriteObject(const CObject* pObject);
    ReadObjectAwaiter AwaitReadObject(const CRuntimeClass* pRequested = nullptr);

    // Runs a body task to its end on the archive's stack (used by Serialize of classes whose
    // body is a task).
    void RunTask(CArchiveTask task);
    // Runs the body of pObject's class: its body task, or its Serialize.
    void SerializeBody(CObject* pObject);

private:
    friend class CArchiveTask;

    struct Frame
    {
        CArchiveTask::Handle m_handle;
        int m_nRestoreSchema;  // the object schema to restore when the frame ends
        bool m_bRestoreSchema;
    };

    void CheckStoring() const;
    void CheckLoading() const;
    [[noreturn]] void Fail(CArchiveException::Cause cause) const;
    void Need(size_t nBytes) const;
    // A loading archive with nBytes left, or the failure.
    void NeedLoading(size_t nBytes) const
    {
        if (m_mode != load)
            Fail(CArchiveException::writeOnly);
        if (nBytes > m_nSize - m_nPos)
            Fail(CArchiveException::endOfFile);
    }
    // The few bytes of an item go in one by one, which the compiler keeps inline; the vector
    // grows in large steps, so no byte moves twice within a step.
    void Append(const void* pData, size_t nBytes)
    {
        if (m_mode != store)
            Fail(CArchiveException::readOnly);
        std::vector<uint8_t>& out = *m_pOut;
        if (out.capacity() - out.size() < nBytes)
            Grow(nBytes);
        const uint8_t* p = static_cast<const uint8_t*>(pData);
        if (nBytes <= 8) {
            for (size_t i = 0; i < nBytes; ++i)
                out.push_back(p[i]);
        } else {
            out.insert(out.end(), p, p + nBytes);
        }
        if (m_pSink && out.size() >= (1u << 16))
            Flush();
    }
    void Grow(size_t nBytes);
    uint32_t NextIndex();
    // Fetches the table entries of the references from byte pos on that name known objects,
    // until nLooked reaches nMax or a reference is none, a class or a new object; returns the
    // position after those looked at.
    size_t FetchAhead(size_t pos, uint32_t nMax, uint32_t& nLooked) const;
    // Writes the tag of pObject; returns the object when it is new and its body must follow.
    CObject* WriteObjectHead(const CObject* pObject);
    // Reads an object reference up to the body; for a new object, pfnBody is the body that
    // must follow.
    CObject* ReadObjectHead(const CRuntimeClass* pRequested, CArchiveBodyFn& pfnBody);
    // Reads a tag word (and its dword escape); sets bNewClass for a new class record.
    uint32_t ReadTag(bool& bNewClass);
    const CRuntimeClass* ReadNewClassRecord();
    int SchemaFor(const CRuntimeClass* pClass) const;
    // Pushes a task and runs the stack down to its previous height.
    void Push(CArchiveTask::Handle h, bool bRestore, int nRestoreSchema);
    void Drive(size_t nBase);

    Mode m_mode;
    CDocument* m_pDocument;
    std::string m_strFileName;

    // From a class or object to its index: open addressing on the address, for the writer
    // looks up every reference it writes.
    class IndexMap
    {
    public:
        // The index of p, or 0.
        uint32_t Find(const void* p) const;
        void Insert(const void* p, uint32_t index);
        void Reserve(size_t n);
        void Prefetch(const void* p) const
        {
            if (!m_entries.empty())
                __builtin_prefetch(&m_entries[Slot(p)]);
        }

    private:
        size_t Slot(const void* p) const;
        void Grow(size_t size);
        struct Entry
        {
            const void* key;
            uint32_t index;
        };
        std::vector<Entry> m_entries;
        size_t m_nCount = 0;
        unsigned m_nShift = 64;
    };

    // storing
    std::vector<uint8_t> m_ownBuffer;
    std::vector<uint8_t>* m_pOut = nullptr;
    CArchiveSink* m_pSink = nullptr;
    IndexMap m_mapWritten;

    // loading
    const uint8_t* m_pData = nullptr;
    size_t m_nSize = 0;
    size_t m_nPos = 0;
    // An entry of the reader's table in one word: 0 for none; a class, tagged ClassTag; an
    // object, tagged with the number of its class in m_aObjectClasses (1 to 6), or 0 when the
    // object is asked for its class. Classes and objects are aligned to 8 bytes at least.
    struct LoadEntry
    {
        static constexpr uintptr_t TagMask = 7;
        static constexpr uintptr_t ClassTag = 7;
        uintptr_t m_value;

        bool IsObject() const { return m_value != 0 && (m_value & TagMask) != ClassTag; }
        bool IsClass() const { return (m_value & TagMask) == ClassTag; }
        CObject* Object() const { return IsObject() ? reinterpret_cast<CObject*>(m_value & ~TagMask) : nullptr; }
        const CRuntimeClass* Class() const { return reinterpret_cast<const CRuntimeClass*>(m_value & ~TagMask); }
        unsigned Tag() const { return static_cast<unsigned>(m_value & TagMask); }
    };
    // The class of an object entry.
    const CRuntimeClass* ObjectClass(LoadEntry e) const
    {
        const unsigned tag = e.Tag();
        return tag ? m_aObjectClasses[tag - 1] : e.Object()->GetRuntimeClass();
    }
    LoadEntry ObjectEntry(CObject* pObject, const CRuntimeClass* pClass);
    // The classes of the objects read, by their tags.
    std::vector<const CRuntimeClass*> m_aObjectClasses;
    // The entries by index, in blocks of a fixed size: a large file's millions of entries are
    // never moved to a larger array as they are added.
    class LoadTable
    {
    public:
        static constexpr unsigned BlockShift = 16;
        static constexpr size_t BlockSize = size_t(1) << BlockShift;
        size_t Size() const { return m_nSize; }
        LoadEntry operator[](size_t k) const { return m_blocks[k >> BlockShift][k & (BlockSize - 1)]; }
        void Prefetch(size_t k) const { __builtin_prefetch(&m_blocks[k >> BlockShift][k & (BlockSize - 1)]); }
        void PushBack(LoadEntry e)
        {
            if ((m_nSize & (BlockSize - 1)) == 0)
                AddBlock();
            m_blocks[m_nSize >> BlockShift][m_nSize & (BlockSize - 1)] = e;
            ++m_nSize;
        }

    private:
        void AddBlock();
        std::vector<std::unique_ptr<LoadEntry[]>> m_blocks;
        size_t m_nSize = 0;
    };
    LoadTable m_aLoaded;  // entry 0 is none
    std::unordered_map<const CRuntimeClass*, int> m_mapSchema;
    int m_nObjectSchema = -1;
    // Objects created by references are owned from entry m_nReleasedBelow of the table on;
    // objects a reader made itself are in m_aAdopted.
    size_t m_nReleasedBelow = 0;
    size_t m_nCreatedObjects = 0;
    size_t m_nReleasedObjects = 0;
    std::vector<CObject*> m_aAdopted;
    std::unordered_map<const CObject*, std::vector<uint32_t>> m_mapHeldIds;
    std::unordered_set<const CObject*> m_setLinksNotStored;

    // both
    uint32_t m_nNextIndex = 1;
    std::vector<Frame> m_stack;
};
