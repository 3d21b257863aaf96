#pragma once
// A map that enumerates its entries in insertion order, as the saved text
// forms of the progress expect. Small maps only: erasing is linear.
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumo {

template <class K, class V>
class GOrderedMap {
public:
    using Entry = std::pair<K, V>;

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    bool contains(const K& key) const { return m_index.count(key) != 0; }

    V* find(const K& key) {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    const V* find(const K& key) const { return const_cast<GOrderedMap*>(this)->find(key); }

    // Inserts (at the end) or replaces the value of an existing key in place.
    V& insert_or_assign(const K& key, V value) {
        if (V* existing = find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(key, std::move(value));
        return m_entries.back().second;
    }

    bool erase(const K& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(it->second));
        m_index.clear();
        for (size_t i = 0; i < m_entries.size(); ++i) m_index.emplace(m_entries[i].first, i);
        return true;
    }

    void clear() {
        m_entries.clear();
        m_index.clear();
    }

    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<K, size_t> m_index;
};

}  // namespace lumo
