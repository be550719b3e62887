// A growable array of element references that keeps up to two of them inside itself: a bend
// node's segments (almost always two) and a segment's relations (one until relations are
// merged). It is as large as a std::vector, but the common case needs no allocation of its
// own. The interface is the part of std::vector's that the elements' users take.
#pragma once

#include <algorithm>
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
            Data()[m_nSize++] = *first;
    }

    iterator begin() { return Data(); }
    iterator end() { return Data() + m_nSize; }
    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + m_nSize; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    size_t capacity() const { return m_nCapacity; }
    T* data() { return Data(); }
    const T* data() const { return Data(); }

    T& operator[](size_t i) { return Data()[i]; }
    const T& operator[](size_t i) const { return Data()[i]; }
    T& at(size_t i)
    {
        if (i >= m_nSize)
            throw std::out_of_range("QN_RefArray::at");
        return Data()[i];
    }
    const T& at(size_t i) const
    {
        if (i >= m_nSize)
            throw std::out_of_range("QN_RefArray::at");
        return Data()[i];
    }
    T& front() { return Data()[0]; }
    const T& front() const { return Data()[0]; }
    T& back() { return Data()[m_nSize - 1]; }
    const T& back() const { return Data()[m_nSize - 1]; }

    void push_back(T p)
    {
        if (m_nSize == m_nCapacity)
            reserve(size_t(m_nCapacity) * 2);
        Data()[m_nSize++] = p;
    }
    void emplace_back(T p) { push_back(p); }
    void pop_back() { --m_nSize; }
    void clear() { m_nSize = 0; }
    void reserve(size_t n)
    {
        if (n <= m_nCapacity)
            return;
        if (n > UINT32_MAX)
            throw std::length_error("QN_RefArray::reserve");
        T* p = static_cast<T*>(::operator new(n * sizeof(T)));
        std::copy(begin(), end(), p);
        Release();
        m_u.heap = p;
        m_nCapacity = static_cast<uint32_t>(n);
    }
    void resize(size_t n, T value = nullptr)
    {
        reserve(n);
        for (size_t i = m_nSize; i < n; ++i)
            Data()[i] = value;
        m_nSize = static_cast<uint32_t>(n);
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
        m_nSize -= static_cast<uint32_t>(n);
        return begin() + at;
    }

    friend bool operator==(const QN_RefArray& a, const QN_RefArray& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }
    friend bool operator==(const QN_RefArray& a, const std::vector<T>& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

private:
    static constexpr uint32_t kInline = 2;

    bool OnHeap() const { return m_nCapacity > kInline; }
    T* Data() { return OnHeap() ? m_u.heap : m_u.items; }
    const T* Data() const { return OnHeap() ? m_u.heap : m_u.items; }
    void Release()
    {
        if (OnHeap())
            ::operator delete(m_u.heap);
        m_nCapacity = kInline;
    }
    // Takes the other array's entries and leaves it empty.
    void Take(QN_RefArray& other) noexcept
    {
        m_u = other.m_u;
        m_nSize = other.m_nSize;
        m_nCapacity = other.m_nCapacity;
        other.m_nSize = 0;
        other.m_nCapacity = kInline;
    }

    union Storage
    {
        T items[kInline];
        T* heap;
    };
    Storage m_u{};
    uint32_t m_nSize = 0;
    uint32_t m_nCapacity = kInline;
};

static_assert(sizeof(QN_RefArray<void*>) == sizeof(std::vector<void*>), "no larger than the array it replaces");
