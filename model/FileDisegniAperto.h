#pragma once
// Holds the open job's block store (DIR_LAVORI + job name) in the global FileDisegni for the
// length of one operation: opened at construction, closed and cleared at destruction, also
// when the operation ends with an exception.

#include "model/RandomFile.h"

#include <memory>

class FileDisegniAperto {
public:
    FileDisegniAperto();
    ~FileDisegniAperto();
    FileDisegniAperto(const FileDisegniAperto&) = delete;
    FileDisegniAperto& operator=(const FileDisegniAperto&) = delete;

    TC_RANDOM_FILE& File() { return *file_; }

private:
    std::unique_ptr<TC_RANDOM_FILE> file_;
};
