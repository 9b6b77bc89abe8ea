#pragma once

// Letting go of big things on a thread of its own: freeing a list of half a million shared
// strings takes milliseconds, which the thread answering a keystroke should not wait for.

#include <functional>
#include <memory>
#include <utility>

// Runs aUvolni on the freeing thread (which starts with the first call), one after another in
// the order given; what is left runs before the program ends. Where no thread can be had, here.
void UvolniStranou(std::function<void()> aUvolni);

// Moves aObjekt to the freeing thread, where it is destroyed.
template <class T> void UvolniStranou(T&& aObjekt) {
    auto objekt = std::make_shared<std::decay_t<T>>(std::forward<T>(aObjekt));
    UvolniStranou(std::function<void()>([objekt]() mutable { objekt.reset(); }));
}
