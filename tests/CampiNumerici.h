#pragma once
// The numeric fields of a fixed-layout record checked at the offsets and widths of the
// record's layout: each written alone changes exactly its own bytes, little-endian, and each
// read from hand-made bytes gives its value. A codec that reads and writes a field one byte off
// in both directions round-trips its own files and still fails these.

#include "CampiTesto.h"
#include "platform/Bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

enum class Larghezza { U8, U16, I16, I32, F64 };

template <class Rec> struct CampoNumero {
    const char* nome;
    std::size_t offset;
    Larghezza larghezza;
    std::function<void(Rec&, double)> scrivi;
    std::function<double(const Rec&)> leggi;
};

// A field held in a member of the record.
template <class Rec, class T>
CampoNumero<Rec> Numero(const char* nome, std::size_t offset, Larghezza larghezza, T Rec::*m) {
    return {nome, offset, larghezza, [m](Rec& r, double v) { r.*m = static_cast<T>(v); },
            [m](const Rec& r) { return static_cast<double>(r.*m); }};
}

// A letter field: a byte read and written as a character.
template <class Rec> CampoNumero<Rec> Lettera(const char* nome, std::size_t offset, char Rec::*m) {
    return {nome, offset, Larghezza::U8,
            [m](Rec& r, double v) { r.*m = static_cast<char>(static_cast<int>(v)); },
            [m](const Rec& r) { return static_cast<double>(static_cast<unsigned char>(r.*m)); }};
}

// A value that fills every byte of the width with a byte the pattern image does not hold
// there, and its little-endian bytes worked out by hand.
inline double ValoreDiProva(Larghezza l) {
    switch (l) {
    case Larghezza::U8:
        return 0xA5; // 165
    case Larghezza::U16:
        return 0xBEEF; // 48879
    case Larghezza::I16:
        return -12345; // 0xCFC7
    case Larghezza::I32:
        return -123456789; // 0xF8A432EB
    case Larghezza::F64:
        return 1234.5678; // 0x40934A456D5CFAAD
    }
    return 0;
}

inline std::vector<std::uint8_t> ByteDiProva(Larghezza l) {
    switch (l) {
    case Larghezza::U8:
        return {0xA5};
    case Larghezza::U16:
        return {0xEF, 0xBE};
    case Larghezza::I16:
        return {0xC7, 0xCF};
    case Larghezza::I32:
        return {0xEB, 0x32, 0xA4, 0xF8};
    case Larghezza::F64:
        return {0xAD, 0xFA, 0x5C, 0x6D, 0x45, 0x4A, 0x93, 0x40};
    }
    return {};
}

template <class Rec> void ControllaCampiNumerici(const std::vector<CampoNumero<Rec>>& campi) {
    const platform::Bytes base = Rec::FromBytes(ImmaginePiena(Rec::Size)).ToBytes();
    for (const CampoNumero<Rec>& c : campi) {
        SCOPED_TRACE(c.nome);
        const std::vector<std::uint8_t> attesi = ByteDiProva(c.larghezza);
        ASSERT_LE(c.offset + attesi.size(), Rec::Size);

        // Written alone: its own bytes, and no other byte of the record.
        Rec r = Rec::FromBytes(base);
        c.scrivi(r, ValoreDiProva(c.larghezza));
        const platform::Bytes scritto = r.ToBytes();
        EXPECT_EQ(scritto.Raw(c.offset, attesi.size()), attesi) << "at " << c.offset;
        for (std::size_t i = 0; i < Rec::Size; ++i) {
            if (i >= c.offset && i < c.offset + attesi.size()) continue;
            ASSERT_EQ(scritto.U8(i), base.U8(i)) << "byte " << i << " outside the field";
        }

        // Read from hand-made bytes.
        platform::Bytes fatto = base;
        fatto.SetRaw(c.offset, attesi);
        EXPECT_EQ(c.leggi(Rec::FromBytes(fatto)), ValoreDiProva(c.larghezza));
    }
}
