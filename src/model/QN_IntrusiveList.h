// A doubly linked list of elements whose links live in the elements themselves: a list entry
// costs no allocation, and inserting, erasing and moving an element between lists never fails.
//
// An element class takes part by deriving from a hook: a standard-layout struct whose one
// member is a QN_ListLinks, named as the element's list position, e.g.
//     struct QN_SubRelationHook { QN_ListLinks<QNCSubRelation, QN_SubRelationHook> m_posSubRelation; };
//     class QNCSubRelation : ..., public QN_SubRelationHook
// The links are also the element's position: like a std::optional of an iterator, they tell
// whether the element is in a list, and *links is the element's iterator there. An element is
// in at most one list of a hook at a time; a copy of an element is in none.
//
// The list has a sentinel and counts its elements. Iterators are bidirectional and *it is the
// element pointer; a default-constructed iterator stands for none. A list unlinks the elements
// it still holds when it is cleared or destroyed, so an element must be taken out of its list
// (erase, pop_front) before it is freed.
#pragma once

#include <cassert>
#include <cstddef>
#include <iterator>
#include <optional>
#include <type_traits>

template <class T, class Hook>
class QN_IntrusiveList;
template <class T, class Hook>
class QN_ListLinks;

template <class T, class Hook>
class QN_ListIterator
{
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;

    QN_ListIterator() = default;

    T* operator*() const
    {
        static_assert(std::is_standard_layout_v<Hook>, "the links are the hook's only member");
        return static_cast<T*>(reinterpret_cast<Hook*>(m_pLinks));
    }
    QN_ListIterator& operator++()
    {
        m_pLinks = m_pLinks->m_pNext;
        return *this;
    }
    QN_ListIterator operator++(int)
    {
        QN_ListIterator old = *this;
        ++*this;
        return old;
    }
    QN_ListIterator& operator--()
    {
        m_pLinks = m_pLinks->m_pPrev;
        return *this;
    }
    QN_ListIterator operator--(int)
    {
        QN_ListIterator old = *this;
        --*this;
        return old;
    }
    bool operator==(const QN_ListIterator&) const = default;

private:
    friend class QN_IntrusiveList<T, Hook>;
    friend class QN_ListLinks<T, Hook>;
    explicit QN_ListIterator(QN_ListLinks<T, Hook>* pLinks) : m_pLinks(pLinks) {}

    QN_ListLinks<T, Hook>* m_pLinks = nullptr;
};

template <class T, class Hook>
class QN_ListLinks
{
public:
    using iterator = QN_ListIterator<T, Hook>;

    QN_ListLinks() = default;
    // A copied element is in no list; assigning an element keeps the target's place.
    QN_ListLinks(const QN_ListLinks&) noexcept {}
    QN_ListLinks& operator=(const QN_ListLinks&) noexcept { return *this; }

    // The interface of std::optional<iterator>.
    bool has_value() const { return m_pNext != nullptr; }
    explicit operator bool() const { return has_value(); }
    iterator operator*() const { return has_value() ? iterator(const_cast<QN_ListLinks*>(this)) : iterator(); }
    iterator value() const
    {
        if (!has_value())
            throw std::bad_optional_access();
        return **this;
    }
    operator std::optional<iterator>() const { return has_value() ? std::optional<iterator>(**this) : std::nullopt; }

private:
    friend class QN_IntrusiveList<T, Hook>;
    friend class QN_ListIterator<T, Hook>;

    QN_ListLinks* m_pPrev = nullptr;
    QN_ListLinks* m_pNext = nullptr;
};

template <class T, class Hook>
class QN_IntrusiveList
{
    using Links = QN_ListLinks<T, Hook>;

public:
    using value_type = T*;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T*;
    using const_reference = T*;
    using iterator = QN_ListIterator<T, Hook>;
    using const_iterator = iterator;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = reverse_iterator;

    QN_IntrusiveList() { m_head.m_pPrev = m_head.m_pNext = &m_head; }
    QN_IntrusiveList(const QN_IntrusiveList&) = delete;
    QN_IntrusiveList& operator=(const QN_IntrusiveList&) = delete;
    ~QN_IntrusiveList() { clear(); }

    iterator begin() const { return iterator(m_head.m_pNext); }
    iterator end() const { return iterator(const_cast<Links*>(&m_head)); }
    reverse_iterator rbegin() const { return reverse_iterator(end()); }
    reverse_iterator rend() const { return reverse_iterator(begin()); }

    bool empty() const { return m_nSize == 0; }
    size_t size() const { return m_nSize; }
    T* front() const { return *begin(); }
    T* back() const { return *iterator(m_head.m_pPrev); }

    iterator insert(iterator before, T* p)
    {
        Links* l = LinksOf(p);
        assert(!l->has_value() && "an element is in one list at a time");
        Link(before.m_pLinks, l);
        ++m_nSize;
        return iterator(l);
    }
    void push_back(T* p) { insert(end(), p); }
    void push_front(T* p) { insert(begin(), p); }

    // Takes the element out; returns the iterator that followed it.
    iterator erase(iterator it)
    {
        Links* l = it.m_pLinks;
        Links* next = l->m_pNext;
        Unlink(l);
        --m_nSize;
        return iterator(next);
    }
    void pop_front() { erase(begin()); }
    void pop_back() { erase(iterator(m_head.m_pPrev)); }

    // Moves the element at it, of other (which may be this list), in before 'before'.
    void splice(iterator before, QN_IntrusiveList& other, iterator it)
    {
        Links* l = it.m_pLinks;
        if (&other == this && (l == before.m_pLinks || l->m_pNext == before.m_pLinks))
            return;
        Unlink(l);
        Link(before.m_pLinks, l);
        --other.m_nSize;
        ++m_nSize;
    }
    // Moves every element of other (another list) in before 'before', in their order.
    void splice(iterator before, QN_IntrusiveList& other)
    {
        assert(&other != this);
        if (other.empty())
            return;
        Links* first = other.m_head.m_pNext;
        Links* last = other.m_head.m_pPrev;
        Links* at = before.m_pLinks;
        first->m_pPrev = at->m_pPrev;
        at->m_pPrev->m_pNext = first;
        last->m_pNext = at;
        at->m_pPrev = last;
        m_nSize += other.m_nSize;
        other.m_head.m_pPrev = other.m_head.m_pNext = &other.m_head;
        other.m_nSize = 0;
    }

    // Unlinks every element (they must still be alive).
    void clear()
    {
        for (Links* l = m_head.m_pNext; l != &m_head;) {
            Links* next = l->m_pNext;
            l->m_pPrev = l->m_pNext = nullptr;
            l = next;
        }
        m_head.m_pPrev = m_head.m_pNext = &m_head;
        m_nSize = 0;
    }

private:
    static Links* LinksOf(T* p) { return reinterpret_cast<Links*>(static_cast<Hook*>(p)); }
    static void Link(Links* at, Links* l)
    {
        l->m_pNext = at;
        l->m_pPrev = at->m_pPrev;
        at->m_pPrev->m_pNext = l;
        at->m_pPrev = l;
    }
    static void Unlink(Links* l)
    {
        l->m_pPrev->m_pNext = l->m_pNext;
        l->m_pNext->m_pPrev = l->m_pPrev;
        l->m_pPrev = l->m_pNext = nullptr;
    }

    Links m_head;
    size_t m_nSize = 0;
};
