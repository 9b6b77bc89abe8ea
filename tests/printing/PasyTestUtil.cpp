/*
 * Returns the one element that Prvky matches; any other count records a failure and the test goes
 * on.
 */
#include "PasyTestUtil.h"

#include <gtest/gtest.h>

const tPrvekReportu& Prvek(const tStrankaReportu& aStranka, const QString& aJmeno, int aStitek) {
    auto v = Prvky(aStranka, aJmeno, aStitek);
    if (v.size() != 1) {
        ADD_FAILURE() << "expected one element " << aJmeno.toStdString() << "/" << aStitek << ", found "
                      << v.size();
        // Gives the caller a valid reference to return after the failure.
        static const tPrvekReportu prazdny;
        return prazdny;
    }
    return *v.front();
}
