#pragma once
// Where a report sizes a column from the records it prints (the building summary's plants, a
// ring manifold's rings, the rows of an archive listing), its fixtures hold three records and
// put the record with the widest values first, in the middle and last. A measuring loop that
// stops one record short, starts one late or reads one record only then prints that record's
// values cut, in at least one of the three places.

#include <array>
#include <cstddef>

struct PostoEstremo {
    std::size_t indice; // 0-based, among kRecordMisurati records
    const char* nome;
};

inline constexpr std::size_t kRecordMisurati = 3;

inline constexpr std::array<PostoEstremo, kRecordMisurati> kPostiEstremi = {{
    {0, "widest first"},
    {1, "widest in the middle"},
    {2, "widest last"},
}};
