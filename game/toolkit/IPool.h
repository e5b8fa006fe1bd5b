#pragma once
// IPool: hands out objects of one kind and takes them back.

template <class T>
class IPool {
public:
    virtual ~IPool() = default;
    /// A ready object, made when none waits.
    virtual T& Pull() = 0;
    /// Takes `t` back until the next Pull.
    virtual void Push(T& t) = 0;
};
