#pragma once
// Failure handlers for the scripted test doubles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Reports a double's complaint as a failure of the running test.
inline void FailTest(const std::string& what) {
    ADD_FAILURE() << what;
}

// Collects complaints, for tests of the doubles themselves.
struct Complaints {
    std::vector<std::string> list;
    auto Handler() {
        return [this](const std::string& what) { list.push_back(what); };
    }
};
