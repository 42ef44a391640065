#pragma once
// Owning containers of raw pointers: an element is deleted exactly when it leaves its
// container (erase, remove, clear or destruction). Null elements are allowed and skipped.
// Owners read them through the standard container interface.

#include <list>
#include <map>
#include <vector>

template <typename T> class c_ptr_vector : public std::vector<T*>
{
    using base = std::vector<T*>;

public:
    c_ptr_vector() = default;
    c_ptr_vector(const c_ptr_vector&) = delete;
    c_ptr_vector& operator=(const c_ptr_vector&) = delete;
    virtual ~c_ptr_vector() { clear(); }

    void clear()
    {
        for (T* p : *this)
            delete p;
        base::clear();
    }

    typename base::iterator erase(typename base::iterator it)
    {
        delete *it;
        return base::erase(it);
    }

    T* add(T* p)
    {
        base::push_back(p);
        return p;
    }
};

template <typename K, typename T> class c_ptr_map : public std::map<K, T*>
{
    using base = std::map<K, T*>;

public:
    c_ptr_map() = default;
    c_ptr_map(const c_ptr_map&) = delete;
    c_ptr_map& operator=(const c_ptr_map&) = delete;
    virtual ~c_ptr_map() { clear(); }

    void clear()
    {
        for (auto& entry : *this)
            delete entry.second;
        base::clear();
    }

    // Replaces (and deletes) an element already stored under the key; re-adding the stored
    // pointer changes nothing.
    T* add(K key, T* p)
    {
        auto it = base::find(key);
        if (it != base::end() && it->second == p)
            return p;
        remove(key);
        base::emplace(key, p);
        return p;
    }

    void remove(K key)
    {
        auto it = base::find(key);
        if (it != base::end())
            erase(it);
    }

    // Returns nothing: a walker advances its iterator before erasing where it stands.
    void erase(typename base::iterator it)
    {
        delete it->second;
        base::erase(it);
    }
};

template <typename K, typename T> class c_ptr_multimap : public std::multimap<K, T*>
{
    using base = std::multimap<K, T*>;

public:
    c_ptr_multimap() = default;
    c_ptr_multimap(const c_ptr_multimap&) = delete;
    c_ptr_multimap& operator=(const c_ptr_multimap&) = delete;
    virtual ~c_ptr_multimap() { clear(); }

    void clear()
    {
        for (auto& entry : *this)
            delete entry.second;
        base::clear();
    }

    // After any entries with an equal key.
    T* add(K key, T* p)
    {
        base::emplace(key, p);
        return p;
    }
};

template <typename T> class c_ptr_list : public std::list<T*>
{
    using base = std::list<T*>;

public:
    c_ptr_list() = default;
    c_ptr_list(const c_ptr_list&) = delete;
    c_ptr_list& operator=(const c_ptr_list&) = delete;
    ~c_ptr_list() { clear(); }

    void clear()
    {
        for (T* p : *this)
            delete p;
        base::clear();
    }

    typename base::iterator erase(typename base::iterator it)
    {
        delete *it;
        return base::erase(it);
    }

    T* add(T* p)
    {
        base::push_back(p);
        return p;
    }

    // Keeps the derived type, so an element can be created and remembered in one expression.
    template <typename U> U* add(U* p)
    {
        base::push_back(p);
        return p;
    }

    void pop_front()
    {
        delete base::front();
        base::pop_front();
    }

    // Removes the node without deleting the element; the caller owns it from now on.
    T* release(typename base::iterator it)
    {
        T* p = *it;
        base::erase(it);
        return p;
    }
};

template <typename T> class c_ptr_holder
{
public:
    explicit c_ptr_holder(T* p = nullptr) : m_p(p) {}
    c_ptr_holder(const c_ptr_holder&) = delete;
    c_ptr_holder& operator=(const c_ptr_holder&) = delete;
    ~c_ptr_holder() { reset(nullptr); }

    // Resetting to the pointer already held keeps it.
    void reset(T* p)
    {
        if (p == m_p)
            return;
        delete m_p;
        m_p = p;
    }

    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    bool is_set() const { return m_p != nullptr; }

private:
    T* m_p;
};
