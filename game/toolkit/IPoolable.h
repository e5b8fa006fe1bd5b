#pragma once
// IPoolable: an object that knows how to go back to the pool it came from.

#include <functional>

template <class T>
class IPoolable {
public:
    virtual ~IPoolable() = default;
    /// Called by the pool at each pull with the way back.
    virtual void Initialize(std::function<void(T&)> returnAction) = 0;
    /// Goes back to the pool; nothing before the first pull.
    virtual void ReturnToPool() = 0;
};
