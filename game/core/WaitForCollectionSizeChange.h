#pragma once
// A routine wait that ends at the first per-frame check at which the watched collection's
// size differs from its size when the wait was made. Growing and shrinking back between two
// checks goes unnoticed. The collection must outlive the wait.
//
//   co_await WaitForCollectionSizeChange(enemies);

#include <cstdint>
#include <functional>

class WaitForCollectionSizeChange {
public:
    template <class Collection>
    explicit WaitForCollectionSizeChange(const Collection& a) {
        const auto cached = static_cast<int32_t>(a.size());
        m_Predicate = [&a, cached] { return static_cast<int32_t>(a.size()) != cached; };
    }

    bool KeepWaiting() const { return !m_Predicate(); }

private:
    std::function<bool()> m_Predicate;
};
