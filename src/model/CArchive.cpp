#include "model/CArchive.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/QN_Cp1252Table.h"
#include "resources/QN_Strings.h"

// ===== exceptions =====

const char* CArchiveException::what() const noexcept
{
    switch (m_cause) {
    case readOnly: return "archive: write on a loading archive";
    case endOfFile: return "archive: end of file";
    case writeOnly: return "archive: read on a storing archive";
    case badIndex: return "archive: bad index";
    case badClass: return "archive: bad class";
    case badSchema: return "archive: bad schema";
    default: return "archive: failure";
    }
}

const char* CFileException::what() const noexcept { return "file error"; }

CFileException::Cause CFileException::OsErrorToCause(int nErrno)
{
    switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case EDEADLK:
    case ENOLCK: return lockViolation;
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

// Throws in every case: an error number of 0 maps to none, which is turned into genericException
// so that the exception still carries a failure.
void CFileException::ThrowOsError(int nErrno, const std::string& fileName)
{
    Cause cause = OsErrorToCause(nErrno);
    throw CFileException(cause == none ? genericException : cause, nErrno, fileName);
}

// The message ids follow the numeric order of the causes, so a cause outside the known range must
// fall back to genericException or it would pick an unrelated string.
unsigned CFileException::GetMessageId() const
{
    int cause = m_cause >= genericException && m_cause <= endOfFile ? m_cause : genericException;
    return 61856u + static_cast<unsigned>(cause);
}

std::string CFileException::GetErrorMessage() const { return QN_FormatString(GetMessageId(), {m_strFileName}); }

// ===== tasks =====

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define QN_FRAME_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QN_FRAME_POOL 0
#endif
#endif
#ifndef QN_FRAME_POOL
#define QN_FRAME_POOL 1
#endif

// Free frames by size, in steps of 64 bytes up to 1 KiB; at most 4096 kept per size, so
// that a deeply nested file does not leave its peak of frames behind. (Under the address
// sanitizer every frame comes from the heap, so that it sees every use of a freed frame.)
class FramePool
{
public:
    static constexpr size_t Granule = 64;
    static constexpr size_t Sizes = 16;
    static constexpr size_t MaxFree = 4096;

    ~FramePool()
    {
        for (Free*& head : m_heads)
            while (head) {
                Free* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }
    // Rounds the size up to a class of whole granules: 65 bytes give c = 2, so the block has 128
    // bytes and comes from list 1. A new block gets the full size of its class, because a later
    // frame of the same class may need more than this one.
    void* Take(size_t nBytes)
    {
        const size_t c = (nBytes + Granule - 1) / Granule;
        if (!QN_FRAME_POOL || c == 0 || c > Sizes)
            return ::operator new(nBytes);
        if (Free* f = m_heads[c - 1]) {
            m_heads[c - 1] = f->next;
            --m_counts[c - 1];
            return f;
        }
        return ::operator new(c * Granule);
    }
    // nBytes must be the size passed to Take, since it alone decides which list the block joins.
    // Beyond MaxFree blocks in a list the frame goes back to the heap.
    void Give(void* p, size_t nBytes) noexcept
    {
        const size_t c = (nBytes + Granule - 1) / Granule;
        if (!QN_FRAME_POOL || c == 0 || c > Sizes || m_counts[c - 1] >= MaxFree) {
            ::operator delete(p);
            return;
        }
        // The link is stored in the freed block itself, so keeping a frame costs no extra memory
        // and cannot fail, as noexcept requires.
        Free* f = static_cast<Free*>(p);
        f->next = m_heads[c - 1];
        m_heads[c - 1] = f;
        ++m_counts[c - 1];
    }

private:
    struct Free
    {
        Free* next;
    };
    Free* m_heads[Sizes] = {};
    size_t m_counts[Sizes] = {};
};

// One pool per thread needs no lock. A frame freed on another thread simply joins that thread's
// lists, as all blocks come from the global heap.
thread_local FramePool t_framePool;

}  // namespace

void* CArchiveTask::promise_type::operator new(size_t nBytes) { return t_framePool.Take(nBytes); }

void CArchiveTask::promise_type::operator delete(void* p, size_t nBytes) noexcept { t_framePool.Give(p, nBytes); }

// A task is the sole owner of its frame: the one held so far is destroyed, and the source is
// emptied so that the frame is not destroyed twice.
CArchiveTask& CArchiveTask::operator=(CArchiveTask&& other) noexcept
{
    if (this != &other) {
        if (m_handle)
            m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

// Awaiting a task does not resume it here. Its frame goes on the stack of the parent's archive and
// control returns to Drive, which runs it before the parent continues. The parent must itself have
// been pushed, because Push sets the m_pArchive read here.
void CArchiveTask::await_suspend(Handle parent)
{
    CArchive* pArchive = parent.promise().m_pArchive;
    pArchive->Push(Release(), false, -1);
}

// ===== the archive =====

CArchive::CArchive(std::vector<uint8_t>* pOut, CDocument* pDocument)
    : m_mode(store), m_pDocument(pDocument), m_pOut(pOut ? pOut : &m_ownBuffer)
{
}

CArchive::CArchive(CArchiveSink& sink, CDocument* pDocument)
    : m_mode(store), m_pDocument(pDocument), m_pOut(&m_ownBuffer), m_pSink(&sink)
{
    m_ownBuffer.reserve((1 << 16) + 4096);
}

CArchive::CArchive(const uint8_t* pData, size_t nBytes, CDocument* pDocument)
    : m_mode(load), m_pDocument(pDocument), m_pData(pData), m_nSize(pData ? nBytes : 0)
{
    m_aLoaded.PushBack({0});
}

CArchive::~CArchive()
{
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        it->m_handle.destroy();
    m_stack.clear();
    for (auto it = m_aAdopted.rbegin(); it != m_aAdopted.rend(); ++it)
        delete *it;
    for (size_t k = m_aLoaded.Size(); k-- > m_nReleasedBelow;)
        delete m_aLoaded[k].Object();
}

CArchive::LoadEntry CArchive::ObjectEntry(CObject* pObject, const CRuntimeClass* pClass)
{
    static_assert(alignof(CObject) >= 8 && alignof(CRuntimeClass) >= 8);
    unsigned tag = 0;
    for (size_t i = 0; i < m_aObjectClasses.size() && !tag; ++i)
        if (m_aObjectClasses[i] == pClass)
            tag = static_cast<unsigned>(i + 1);
    if (!tag && m_aObjectClasses.size() < LoadEntry::ClassTag - 1) {
        m_aObjectClasses.push_back(pClass);
        tag = static_cast<unsigned>(m_aObjectClasses.size());
    }
    return {reinterpret_cast<uintptr_t>(pObject) | tag};
}

void CArchive::LoadTable::AddBlock()
{
    m_blocks.reserve(m_blocks.size() + 1);
    m_blocks.push_back(std::make_unique_for_overwrite<LoadEntry[]>(BlockSize));
}

void CArchive::CheckStoring() const
{
    if (m_mode != store)
        Fail(CArchiveException::readOnly);
}

void CArchive::CheckLoading() const
{
    if (m_mode != load)
        Fail(CArchiveException::writeOnly);
}

void CArchive::Fail(CArchiveException::Cause cause) const { throw CArchiveException(cause, m_strFileName); }

// Subtracting from the size, rather than adding to the position, keeps a huge nBytes from wrapping
// around. It relies on m_nPos never exceeding m_nSize.
void CArchive::Need(size_t nBytes) const
{
    if (nBytes > m_nSize - m_nPos)
        Fail(CArchiveException::endOfFile);
}

// The single counter for classes and objects, in both directions. The limit is tested before a
// number is given out.
uint32_t CArchive::NextIndex()
{
    if (m_nNextIndex >= MaxIndex)
        Fail(CArchiveException::badIndex);
    return m_nNextIndex++;
}

// ----- the writer's map -----

size_t CArchive::IndexMap::Slot(const void* p) const
{
    // Fibonacci hashing of the address's 4 KB page, the place within the page kept in 16-byte
    // steps: objects made one after the other, which are written one after the other, share
    // a few cache lines of the map in place of one miss each.
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    const size_t page = static_cast<size_t>(((a >> 12) * 0x9E3779B97F4A7C15ull) >> m_nShift);
    return (page + ((a >> 4) & 255)) & (m_entries.size() - 1);
}

// Linear probing from the hashed slot to the key or to an empty slot; 0 means not found. The
// search ends because Insert keeps at least half of the slots empty.
uint32_t CArchive::IndexMap::Find(const void* p) const
{
    if (m_entries.empty())
        return 0;
    const size_t mask = m_entries.size() - 1;
    for (size_t i = Slot(p);; i = (i + 1) & mask) {
        const Entry& e = m_entries[i];
        if (e.key == p)
            return e.index;
        if (!e.key)
            return 0;
    }
}

void CArchive::IndexMap::Insert(const void* p, uint32_t index)
{
    if ((m_nCount + 1) * 2 > m_entries.size())
        Grow(m_entries.empty() ? 64 : m_entries.size() * 2);
    const size_t mask = m_entries.size() - 1;
    size_t i = Slot(p);
    while (m_entries[i].key)
        i = (i + 1) & mask;
    m_entries[i] = {p, index};
    ++m_nCount;
}

void CArchive::IndexMap::Reserve(size_t n)
{
    size_t size = 64;
    while (size < 2 * n)
        size *= 2;
    if (size > m_entries.size())
        Grow(size);
}

void CArchive::IndexMap::Grow(size_t size)
{
    std::vector<Entry> old = std::move(m_entries);
    m_entries.assign(size, Entry{nullptr, 0});
    m_nShift = 64 - static_cast<unsigned>(std::countr_zero(size));
    m_nCount = 0;
    for (const Entry& e : old)
        if (e.key)
            Insert(e.key, e.index);
}

// ----- storing -----

void CArchive::Grow(size_t nBytes)
{
    std::vector<uint8_t>& out = *m_pOut;
    // At least doubling the capacity keeps the cost of many small appends linear. The size of the
    // buffer does not change here.
    out.reserve(std::max(out.capacity() * 2, out.size() + nBytes + 4096));
}

void CArchive::Write(const void* pData, size_t nBytes)
{
    // An empty write still has to fail on a loading archive, hence the separate check.
    if (nBytes)
        Append(pData, nBytes);
    else
        CheckStoring();
}

void CArchive::WriteCount(uint32_t n)
{
    // 65535 itself needs the long form, because the word 0xFFFF announces a dword: 65534 takes 2
    // bytes and 65535 takes 6.
    if (n < 0xFFFF) {
        WriteWord(static_cast<uint16_t>(n));
    } else {
        WriteWord(0xFFFF);
        WriteDWord(n);
    }
}

void CArchive::WriteString(std::string_view text)
{
    size_t n = text.size();
    if (n < 0xFF) {
        // Lengths up to 254 fit the single byte; 0xFF announces a longer form, so a length of 255
        // is written as 0xFF and a word.
        WriteByte(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
        // The word form stops at 0xFFFD, as ReadString takes 0xFFFE for the marker of 16-bit text
        // and 0xFFFF for a dword length.
        WriteByte(0xFF);
        WriteWord(static_cast<uint16_t>(n));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        WriteDWord(static_cast<uint32_t>(n));
    }
    Write(text.data(), n);
}

namespace {

// On a little-endian host the vector's memory already has the layout of the file, so it is copied
// in one piece. This holds only for element types of 4 bytes.
template <class T>
void WriteValues(CArchive& ar, const std::vector<T>& a)
{
    ar.WriteCount(static_cast<uint32_t>(a.size()));
    if constexpr (std::endian::native == std::endian::little) {
        ar.Write(a.data(), a.size() * 4);
    } else {
        for (T v : a)
            ar.WriteDWord(static_cast<uint32_t>(v));
    }
}

template <class T>
void ReadValues(CArchive& ar, std::vector<T>& a)
{
    // ReadCount rejects a count that the remaining bytes cannot hold, so a damaged file cannot
    // cause a huge resize.
    uint32_t n = ar.ReadCount(CArchive::ElementValue);
    a.resize(n);
    if constexpr (std::endian::native == std::endian::little) {
        ar.Read(a.data(), size_t(n) * 4);
    } else {
        for (T& v : a)
            v = static_cast<T>(ar.ReadDWord());
    }
}

}  // namespace

void CArchive::WriteInt32Array(const std::vector<int32_t>& a) { WriteValues(*this, a); }
void CArchive::WriteUInt32Array(const std::vector<uint32_t>& a) { WriteValues(*this, a); }

void CArchive::WriteStringArray(const std::vector<std::string>& a)
{
    WriteCount(static_cast<uint32_t>(a.size()));
    for (const std::string& s : a)
        WriteString(s);
}

// The first use of a class writes its full record and takes an index; later uses write only the
// index with the top bit set, which tells it from an object.
void CArchive::WriteClass(const CRuntimeClass* pClass)
{
    CheckStoring();
    if (uint32_t k = m_mapWritten.Find(pClass)) {
        // Index 5 is written as 0x8005. Index 0x7FFF would become 0xFFFF, the mark of a new class,
        // so from there on the word 0x7FFF and a dword are used.
        if (k < 0x7FFF) {
            WriteWord(static_cast<uint16_t>(0x8000 | k));
        } else {
            WriteWord(0x7FFF);
            WriteDWord(0x80000000u | k);
        }
        return;
    }
    std::string_view name = pClass->m_lpszClassName;
    WriteWord(0xFFFF);
    WriteWord(pClass->m_wSchema);
    WriteWord(static_cast<uint16_t>(name.size()));
    Write(name.data(), name.size());
    m_mapWritten.Insert(pClass, NextIndex());
}

// Writes what precedes a body and returns the object only if its body must follow; null and
// objects already written return nullptr.
CObject* CArchive::WriteObjectHead(const CObject* pObject)
{
    CheckStoring();
    if (!pObject) {
        WriteWord(0);
        return nullptr;
    }
    if (uint32_t k = m_mapWritten.Find(pObject)) {
        if (k < 0x7FFF) {
            WriteWord(static_cast<uint16_t>(k));
        } else {
            WriteWord(0x7FFF);
            WriteDWord(k);
        }
        return nullptr;
    }
    WriteClass(pObject->GetRuntimeClass());
    // The object is registered before its body is written, so a cycle back to it becomes a
    // reference instead of endless nesting. The class comes first: in a new archive the first
    // object's class takes index 1 and the object 2, and ReadObjectHead counts the same way.
    m_mapWritten.Insert(pObject, NextIndex());
    return const_cast<CObject*>(pObject);
}

namespace {

CArchiveBodyFn BodyOf(const CRuntimeClass* pClass)
{
    const CArchiveClassInfo* pInfo = QN_FindArchiveClass(pClass);
    return pInfo ? pInfo->m_pfnBody : nullptr;
}

}  // namespace

// Returns once the whole body is written. When called from within a running body, base is the
// current height, so Drive runs just the frames added here and leaves the caller's alone.
void CArchive::WriteObject(const CObject* pObject)
{
    CObject* pNew = WriteObjectHead(pObject);
    if (!pNew)
        return;
    if (CArchiveBodyFn pfnBody = BodyOf(pNew->GetRuntimeClass())) {
        size_t base = m_stack.size();
        Push(pfnBody(pNew, *this).Release(), false, -1);
        Drive(base);
    } else {
        pNew->Serialize(*this);
    }
}

// The head is written at once, and an object without a coroutine body is completed here through
// Serialize. pNew is then null in the awaiter, as for null and known objects, and no body is left
// to run.
CArchive::WriteObjectAwaiter CArchive::AwaitWriteObject(const CObject* pObject)
{
    CObject* pNew = WriteObjectHead(pObject);
    CArchiveBodyFn pfnBody = nullptr;
    if (pNew) {
        pfnBody = BodyOf(pNew->GetRuntimeClass());
        if (!pfnBody) {
            pNew->Serialize(*this);
            pNew = nullptr;
        }
    }
    return {*this, pNew, pfnBody};
}

void CArchive::WriteObjectAwaiter::await_suspend(CArchiveTask::Handle)
{
    m_ar.Push(m_pfnBody(m_pNew, m_ar).Release(), false, -1);
}

// The destructor does not call this, so whoever stores to a sink must flush at the end or the last
// buffered bytes do not reach it. Clearing keeps the capacity for the next batch.
void CArchive::Flush()
{
    if (m_pSink && !m_pOut->empty()) {
        m_pSink->Write(m_pOut->data(), m_pOut->size());
        m_pOut->clear();
    }
}

// ----- loading -----

void CArchive::Read(void* pData, size_t nBytes)
{
    // Both checks come before the copy, so a failed read leaves the position and the target as
    // they were.
    CheckLoading();
    Need(nBytes);
    if (nBytes)
        std::memcpy(pData, m_pData + m_nPos, nBytes);
    m_nPos += nBytes;
}

void CArchive::Skip(size_t nBytes)
{
    CheckLoading();
    Need(nBytes);
    m_nPos += nBytes;
}

uint32_t CArchive::ReadCount(size_t nMinElementBytes)
{
    uint16_t w = ReadWord();
    uint32_t n = w != 0xFFFF ? w : ReadDWord();
    // The product is taken in 64 bits: 0x40000000 elements of 4 bytes would give 0 in 32 bits and
    // pass.
    if (static_cast<uint64_t>(n) * nMinElementBytes > GetBytesLeft())
        Fail(CArchiveException::endOfFile);
    return n;
}

std::string CArchive::ReadString()
{
    // The length: a byte, a word after 0xFF, or a dword after 0xFF 0xFFFF; 0xFF 0xFFFE marks
    // the 16-bit form, whose own length follows in the same form (a second marker is an error).
    bool bWide = false;
    uint32_t n = 0;
    for (;;) {
        uint8_t b = ReadByte();
        if (b < 0xFF) {
            n = b;
            break;
        }
        uint16_t w = ReadWord();
        if (w == 0xFFFE) {
            if (bWide)
                Fail(CArchiveException::endOfFile);
            bWide = true;
            continue;
        }
        n = w == 0xFFFF ? ReadDWord() : w;
        break;
    }
    if (!bWide) {
        Need(n);
        std::string text(reinterpret_cast<const char*>(m_pData + m_nPos), n);
        m_nPos += n;
        return text;
    }
    Need(static_cast<size_t>(n) * 2);
    const uint8_t* p = m_pData + m_nPos;
    m_nPos += static_cast<size_t>(n) * 2;
    std::string text;
    text.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t u = uint32_t(p[2 * i]) | (uint32_t(p[2 * i + 1]) << 8);
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < n) {
            uint32_t v = uint32_t(p[2 * i + 2]) | (uint32_t(p[2 * i + 3]) << 8);
            if (v >= 0xDC00 && v < 0xE000)
                ++i;  // a pair stands for one character outside the code page
            text.push_back('?');
            continue;
        }
        text.push_back(QN_Cp1252FromUnicode(u));
    }
    return text;
}

void CArchive::ReadInt32Array(std::vector<int32_t>& a) { ReadValues(*this, a); }
void CArchive::ReadUInt32Array(std::vector<uint32_t>& a) { ReadValues(*this, a); }

void CArchive::ReadStringArray(std::vector<std::string>& a)
{
    uint32_t n = ReadCount(ElementText);
    a.clear();
    a.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        a.push_back(ReadString());
}

// Brings the short and long forms to one shape with the class bit at bit 31: the word 0x8005
// becomes 0x80000005. For a new class the returned value is no index, so callers must test
// bNewClass first.
uint32_t CArchive::ReadTag(bool& bNewClass)
{
    uint16_t w = ReadWord();
    bNewClass = w == 0xFFFF;
    if (bNewClass)
        return 0xFFFFFFFFu;
    if (w == 0x7FFF)
        return ReadDWord();
    return (uint32_t(w & 0x8000) << 16) | (w & 0x7FFF);
}

// The map holds only classes whose stored schema differs from the program's own; for the others
// the class's own number applies.
int CArchive::SchemaFor(const CRuntimeClass* pClass) const
{
    if (m_mapSchema.empty())
        return pClass->m_wSchema;
    auto it = m_mapSchema.find(pClass);
    return it != m_mapSchema.end() ? it->second : pClass->m_wSchema;
}

const CRuntimeClass* CArchive::ReadNewClassRecord()
{
    uint16_t nSchema = ReadWord();
    uint16_t nLength = ReadWord();
    if (nLength >= 64)
        Fail(CArchiveException::badClass);
    char name[64];
    Read(name, nLength);
    const CRuntimeClass* pClass = CRuntimeClass::FromName(std::string_view(name, nLength));
    if (!pClass)
        Fail(CArchiveException::badClass);
    m_aLoaded.PushBack({reinterpret_cast<uintptr_t>(pClass) | LoadEntry::ClassTag});
    NextIndex();
    if (nSchema != pClass->m_wSchema)
        m_mapSchema[pClass] = nSchema;
    m_nObjectSchema = nSchema;
    return pClass;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pRequested)
{
    CheckLoading();
    bool bNewClass = false;
    uint32_t tag = ReadTag(bNewClass);
    const CRuntimeClass* pClass = nullptr;
    if (bNewClass) {
        pClass = ReadNewClassRecord();
    } else {
        if (!(tag & 0x80000000u))
            Fail(CArchiveException::badIndex);  // an object where a class record must stand
        uint32_t k = tag & 0x7FFFFFFFu;
        if (k == 0 || k >= m_aLoaded.Size() || !m_aLoaded[k].IsClass())
            Fail(CArchiveException::badIndex);
        pClass = m_aLoaded[k].Class();
        m_nObjectSchema = SchemaFor(pClass);
    }
    if (pRequested && pClass != pRequested && !pClass->IsDerivedFrom(pRequested))
        Fail(CArchiveException::badClass);
    return pClass;
}

CObject* CArchive::ReadObjectHead(const CRuntimeClass* pRequested, CArchiveBodyFn& pfnBody)
{
    CheckLoading();
    pfnBody = nullptr;
    size_t tagPos = m_nPos;
    bool bNewClass = false;
    uint32_t tag = ReadTag(bNewClass);
    if (!bNewClass && !(tag & 0x80000000u)) {
        // none or a known object
        if (tag == 0)
            return nullptr;
        if (tag >= m_aLoaded.Size())
            Fail(CArchiveException::badIndex);
        const LoadEntry entry = m_aLoaded[tag];
        if (!entry.IsObject())
            Fail(CArchiveException::badIndex);
        // The table's class spares a visit to the object itself.
        if (pRequested) {
            const CRuntimeClass* pClass = ObjectClass(entry);
            if (pClass != pRequested && !pClass->IsDerivedFrom(pRequested))
                Fail(CArchiveException::badClass);
        }
        return entry.Object();
    }
    // a new object: its class record, then the object takes the next index
    m_nPos = tagPos;
    const CRuntimeClass* pClass = ReadClass(pRequested);
    const CArchiveClassInfo* pInfo = QN_FindArchiveClass(pClass);
    if (!pInfo || !pInfo->m_bObjectRecord || !pInfo->m_pfnBody || !pClass->m_pfnCreateObject)
        Fail(CArchiveException::badClass);
    uint32_t index = NextIndex();
    if (m_aLoaded.Size() != index)
        Fail(CArchiveException::badIndex);  // cannot happen: the table mirrors the counter
    CObject* pObject = pClass->CreateObject();
    try {
        m_aLoaded.PushBack(ObjectEntry(pObject, pClass));
    } catch (...) {
        delete pObject;
        throw;
    }
    ++m_nCreatedObjects;
    pfnBody = pInfo->m_pfnBody;
    return pObject;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pRequested)
{
    // A new object's class record sets the object schema for its body; the previous one
    // holds again afterwards.
    int nPrevSchema = m_nObjectSchema;
    CArchiveBodyFn pfnBody = nullptr;
    CObject* pObject = ReadObjectHead(pRequested, pfnBody);
    if (pfnBody) {
        size_t base = m_stack.size();
        Push(pfnBody(pObject, *this).Release(), true, nPrevSchema);
        Drive(base);
    }
    return pObject;
}

size_t CArchive::FetchAhead(size_t pos, uint32_t nMax, uint32_t& nLooked) const
{
    while (nLooked < nMax && m_nSize - pos >= 2) {
        const uint8_t* p = m_pData + pos;
        const uint16_t w = static_cast<uint16_t>(p[0] | (p[1] << 8));
        uint32_t k = w;
        size_t nBytes = 2;
        if (w == 0x7FFF && m_nSize - pos >= 6) {
            k = uint32_t(p[2]) | (uint32_t(p[3]) << 8) | (uint32_t(p[4]) << 16) | (uint32_t(p[5]) << 24);
            nBytes = 6;
        } else if (w >= 0x7FFF) {
            k = 0;
        }
        if (k == 0 || (k & 0x80000000u))
            break;  // none, a class or a new object: read when it comes
        if (k < m_aLoaded.Size())
            m_aLoaded.Prefetch(k);
        pos += nBytes;
        ++nLooked;
    }
    return pos;
}

void CArchive::ReadObjects(uint32_t n, std::vector<CObject*>& out)
{
    // Of a list naming elements read earlier, in another order than they were read, nearly
    // every entry is a reference to a known object in a table entry that is not in the cache:
    // the entries of the next references are fetched while the current one is read.
    constexpr uint32_t kAhead = 16;
    size_t ahead = m_nPos;  // the bytes up to here are looked at
    uint32_t nAhead = 0;    // references looked at, beyond those read
    for (uint32_t i = 0; i < n; ++i) {
        if (nAhead == 0)
            ahead = m_nPos;
        ahead = FetchAhead(ahead, std::min(kAhead, n - i), nAhead);
        out.push_back(ReadObject());
        if (nAhead)
            --nAhead;
    }
}

// The schema is saved before the head is read, because a class record overwrites it. The returned
// awaiter carries the old value to Push, and Drive puts it back once the body ends.
CArchive::ReadObjectAwaiter CArchive::AwaitReadObject(const CRuntimeClass* pRequested)
{
    int nPrevSchema = m_nObjectSchema;
    CArchiveBodyFn pfnBody = nullptr;
    CObject* pObject = ReadObjectHead(pRequested, pfnBody);
    return {*this, pObject, pfnBody, nPrevSchema};
}

void CArchive::ReadObjectAwaiter::await_suspend(CArchiveTask::Handle)
{
    m_ar.Push(m_pfnBody(m_pObject, m_ar).Release(), true, m_nPrevSchema);
}

void CArchive::AdoptObject(CObject* pObject)
{
    try {
        m_aAdopted.push_back(pObject);
    } catch (...) {
        delete pObject;
        throw;
    }
}

// The ids are handed over once: a second call for the same object, or one for an object without
// any, returns an empty list.
std::vector<uint32_t> CArchive::TakeHeldIds(const CObject* pObject)
{
    std::vector<uint32_t> ids;
    auto it = m_mapHeldIds.find(pObject);
    if (it != m_mapHeldIds.end()) {
        ids = std::move(it->second);
        m_mapHeldIds.erase(it);
    }
    return ids;
}

// Reading resets the value to -1, so a body must keep the result if it needs the schema more than
// once.
int CArchive::GetObjectSchema()
{
    int n = m_nObjectSchema;
    m_nObjectSchema = -1;
    return n;
}

// ----- running bodies -----

void CArchive::Push(CArchiveTask::Handle h, bool bRestore, int nRestoreSchema)
{
    if (!h)
        return;
    h.promise().m_pArchive = this;
    try {
        m_stack.push_back({h, nRestoreSchema, bRestore});
    } catch (...) {
        h.destroy();
        throw;
    }
}

void CArchive::Drive(size_t nBase)
{
    // Resume the top body; it either finishes or suspends after pushing a nested body, which
    // then runs first. A failure anywhere unwinds every body above nBase.
    while (m_stack.size() > nBase) {
        // The handle is copied because resuming may push a frame and so move the elements of
        // m_stack. If A awaits B, the stack goes from [A] to [A, B], B runs to its end, and A is
        // resumed next.
        CArchiveTask::Handle h = m_stack.back().m_handle;
        h.resume();
        if (!h.done())
            continue;
        Frame top = m_stack.back();
        m_stack.pop_back();
        // The exception is stored in the frame, so it must be copied out before the frame is
        // destroyed.
        std::exception_ptr e = h.promise().m_exception;
        h.destroy();
        if (top.m_bRestoreSchema)
            m_nObjectSchema = top.m_nRestoreSchema;
        if (e) {
            // The waiting parents are destroyed without being resumed, so a handler around an
            // await does not see a nested failure. It reaches the caller of Drive instead.
            while (m_stack.size() > nBase) {
                m_stack.back().m_handle.destroy();
                m_stack.pop_back();
            }
            std::rethrow_exception(e);
        }
    }
}

void CArchive::RunTask(CArchiveTask task)
{
    size_t base = m_stack.size();
    Push(task.Release(), false, -1);
    Drive(base);
}

// Handles the body alone, with no tag and no index, so this call does not make the object a target
// for back references. The mode of the archive decides whether it is stored or loaded.
void CArchive::SerializeBody(CObject* pObject)
{
    const CArchiveClassInfo* pInfo = QN_FindArchiveClass(pObject->GetRuntimeClass());
    if (pInfo && pInfo->m_pfnBody)
        RunTask(pInfo->m_pfnBody(pObject, *this));
    else
        pObject->Serialize(*this);
}
