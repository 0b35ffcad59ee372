#pragma once
// What the manifold records need of the pipe tables: the size label of a pipe. The hydraulic
// calculation implements it over its tables.

#include <cstdint>
#include <string>

class CollettoreTubi {
public:
    virtual ~CollettoreTubi() = default;
    // The size label of the pipe of the given inner diameter (mm) in the material ('R'
    // copper, 'A' steel, 'P' polyethylene, 'M' multilayer).
    virtual std::string NomeTubo(char materiale, std::uint16_t diametro) const = 0;
};
