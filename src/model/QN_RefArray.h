// A growable array of element references that keeps up to two of them inside itself: a bend
// node's segments (almost always two) and a segment's relations (one until relations are
// merged). It takes two words, and the common case needs no allocation of its own. Inside,
// the two words are the references, the value kNone standing where there is none; beyond two,
// the first word is the address of the entries on the heap with its lowest bit set, the
// second their count (low 32 bits) and capacity (high 32 bits). So a reference kept inside
// in the first word has its lowest bit clear: elements come from the element pool, 8-byte
// aligned. The interface is the part of std::vector's that the elements' users take.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <vector>

template <class T>
class QN_RefArray
{
    static_assert(std::is_pointer_v<T>, "an array of references");

public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    QN_RefArray() = default;
    QN_RefArray(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
    QN_RefArray(const QN_RefArray& other) { assign(other.begin(), other.end()); }
    QN_RefArray(QN_RefArray&& other) noexcept { Take(other); }
    explicit QN_RefArray(const std::vector<T>& items) { assign(items.begin(), items.end()); }
    ~QN_RefArray() { Release(); }

    QN_RefArray& operator=(const QN_RefArray& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    QN_RefArray& operator=(QN_RefArray&& other) noexcept
    {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    QN_RefArray& operator=(std::initializer_list<T> items)
    {
        assign(items.begin(), items.end());
        return *this;
    }
    QN_RefArray& operator=(const std::vector<T>& items)
    {
        assign(items.begin(), items.end());
        return *this;
    }
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    template <class It>
    void assign(It first, It last)
    {
        clear();
        reserve(static_cast<size_t>(std::distance(first, last)));
        for (; first != last; ++first)
            push_back(*first);
    }

    iterator begin() { return Data(); }
    iterator end() { return Data() + size(); }
    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    size_t size() const
    {
        if (OnHeap())
            return HeapSize();
        return size_t(m_a[0] != None()) + size_t(m_a[1] != None());
    }
    bool empty() const { return OnHeap() ? HeapSize() == 0 : m_a[0] == None(); }
    size_t capacity() const { return OnHeap() ? HeapCapacity() : kInline; }
    T* data() { return Data(); }
    const T* data() const { return Data(); }

    T& operator[](size_t i) { return Data()[i]; }
    const T& operator[](size_t i) const { return Data()[i]; }
    T& at(size_t i)
    {
        if (i >= size())
            throw std::out_of_range("QN_RefArray::at");
        return Data()[i];
    }
    const T& at(size_t i) const
    {
        if (i >= size())
            throw std::out_of_range("QN_RefArray::at");
        return Data()[i];
    }
    T& front() { return Data()[0]; }
    const T& front() const { return Data()[0]; }
    T& back() { return Data()[size() - 1]; }
    const T& back() const { return Data()[size() - 1]; }

    void push_back(T p)
    {
        assert(p != None() && "no reference is kNone");
        if (!OnHeap()) {
            if (m_a[0] == None()) {
                assert((Bits(p) & 1) == 0 && "references are aligned");
                m_a[0] = p;
                return;
            }
            if (m_a[1] == None()) {
                m_a[1] = p;
                return;
            }
            reserve(2 * kInline);
        }
        const uint32_t n = HeapSize();
        if (n == HeapCapacity())
            reserve(size_t(n) * 2);
        HeapData()[n] = p;
        SetHeapSize(n + 1);
    }
    void emplace_back(T p) { push_back(p); }
    void pop_back() { Shrink(size() - 1); }
    void clear() { Shrink(0); }
    void reserve(size_t n)
    {
        if (n <= capacity())
            return;
        if (n > UINT32_MAX)
            throw std::length_error("QN_RefArray::reserve");
        T* p = static_cast<T*>(::operator new(n * sizeof(T)));
        const size_t nSize = size();
        std::copy(begin(), end(), p);
        Release();
        m_a[0] = FromBits(reinterpret_cast<uintptr_t>(p) | 1);
        m_a[1] = FromBits(uint64_t(nSize) | uint64_t(n) << 32);
    }
    void resize(size_t n, T value = nullptr)
    {
        if (n < size()) {
            Shrink(n);
            return;
        }
        reserve(n);
        while (size() < n)
            push_back(value);
    }
    iterator insert(const_iterator pos, T p)
    {
        const size_t at = static_cast<size_t>(pos - begin());
        push_back(p);
        std::rotate(begin() + at, end() - 1, end());
        return begin() + at;
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        const size_t at = static_cast<size_t>(first - begin());
        const size_t n = static_cast<size_t>(last - first);
        std::copy(begin() + at + n, end(), begin() + at);
        Shrink(size() - n);
        return begin() + at;
    }

    friend bool operator==(const QN_RefArray& a, const QN_RefArray& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }
    friend bool operator==(const QN_RefArray& a, const std::vector<T>& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

private:
    static_assert(sizeof(T) == sizeof(uint64_t), "a word holds a count and a capacity");
    static constexpr uint32_t kInline = 2;
    // No element stands at the top of the address space.
    static constexpr uintptr_t kNone = ~uintptr_t(7);

    static uintptr_t Bits(T p) { return reinterpret_cast<uintptr_t>(p); }
    static T FromBits(uintptr_t b) { return reinterpret_cast<T>(b); }
    static T None() { return FromBits(kNone); }

    bool OnHeap() const { return (Bits(m_a[0]) & 1) != 0; }
    T* HeapData() const { return reinterpret_cast<T*>(Bits(m_a[0]) & ~uintptr_t(1)); }
    uint32_t HeapSize() const { return static_cast<uint32_t>(Bits(m_a[1])); }
    uint32_t HeapCapacity() const { return static_cast<uint32_t>(Bits(m_a[1]) >> 32); }
    void SetHeapSize(size_t n) { m_a[1] = FromBits((Bits(m_a[1]) & ~uintptr_t(UINT32_MAX)) | n); }
    T* Data() { return OnHeap() ? HeapData() : m_a; }
    const T* Data() const { return OnHeap() ? HeapData() : m_a; }
    // Drops the entries from n on (n at most the size).
    void Shrink(size_t n)
    {
        if (OnHeap()) {
            SetHeapSize(n);
            return;
        }
        for (size_t i = n; i < kInline; ++i)
            m_a[i] = None();
    }
    void Release()
    {
        if (OnHeap())
            ::operator delete(HeapData());
        m_a[0] = m_a[1] = None();
    }
    // Takes the other array's entries and leaves it empty.
    void Take(QN_RefArray& other) noexcept
    {
        m_a[0] = other.m_a[0];
        m_a[1] = other.m_a[1];
        other.m_a[0] = other.m_a[1] = None();
    }

    T m_a[kInline] = {None(), None()};
};

static_assert(sizeof(QN_RefArray<void*>) == 2 * sizeof(void*), "two words");
