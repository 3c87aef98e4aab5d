#pragma once

#include <limits>
#include <type_traits>

// Adds an amount to a balance, stopping at the largest or smallest value the balance's type holds
// instead of overflowing. Balances come from the save file and amounts from web answers, so either
// may be anything its type allows.
template <class T> void AddSaturating(T& balance, std::type_identity_t<T> amount) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T sum{};
    if (__builtin_add_overflow(balance, amount, &sum))
        sum = amount > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    balance = sum;
}
