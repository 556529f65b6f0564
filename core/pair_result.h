#pragma once
// The result of an operation the user started: a success flag and a value (or the message of a
// failure). `first` and `second` always refer to this object's own fields: construction and copy
// bind them afresh, and copying or assignment never re-points them.
#include <string>
#include <utility>

template <typename T = std::string>
class pair_result {
public:
    bool success;
    T value;
    bool& first;
    T& second;

    pair_result(bool flag, T val) : success(flag), value(std::move(val)), first(success), second(value) {}

    pair_result(const pair_result& other) : success(other.first), value(other.second), first(success), second(value) {}

    pair_result& operator=(const pair_result& other)
    {
        if (this != &other) {
            first = other.first;
            second = other.second;
        }
        return *this;
    }

    ~pair_result() = default;
};
