#pragma once
// Pair: a plain value of two fields, passed by value. Health pairs are (maximum, current),
// wave pairs (whole, count).

template <class A, class B>
struct Pair {
    A first{};
    B second{};
    friend bool operator==(const Pair&, const Pair&) = default;
};
