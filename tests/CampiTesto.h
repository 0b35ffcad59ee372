#pragma once
// The text fields of a fixed-layout record checked at their full width and one character past
// it, at the offsets and widths of the record's layout.
//
// A file written by another program holds texts that fill their fields: a codec one byte off
// in both directions still round-trips our own short texts, and only the bytes at the stated
// offset show it. Each field is checked on an image whose every byte is set, so a text that
// spills into the next field, or a read that stops one character short, changes a byte or a
// value the check compares.

#include "platform/Bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

template <class Rec> struct CampoTesto {
    const char* nome;
    std::size_t offset;   // of the length byte
    std::size_t capacita; // characters; the field takes 1 + capacita bytes
    std::function<void(Rec&, const std::string&)> scrivi;
    std::function<std::string(const Rec&)> leggi;
};

// A field held in a member of the record.
template <class Rec>
CampoTesto<Rec> Membro(const char* nome, std::size_t offset, std::size_t capacita,
                       std::string Rec::*m) {
    return {nome, offset, capacita, [m](Rec& r, const std::string& t) { r.*m = t; },
            [m](const Rec& r) { return r.*m; }};
}

// n characters: "€" and "è" (one byte each in the file, three and two in memory, so a
// capacity counted in memory bytes shows), then letters and digits that differ from their
// neighbours, so a shift by one shows.
inline char CarattereGiro(std::size_t i) {
    static const std::string giro =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    return giro[(i * 7) % giro.size()];
}

inline std::string TestoPieno(std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i)
        t += i == 0   ? std::string("€")
             : i == 1 ? std::string("è")
                      : std::string(1, CarattereGiro(i));
    return t;
}

// The Windows-1252 bytes of TestoPieno(n).
inline std::vector<std::uint8_t> BytePieni(std::size_t n) {
    std::vector<std::uint8_t> b;
    for (std::size_t i = 0; i < n; ++i)
        b.push_back(i == 0 ? 0x80 : i == 1 ? 0xE8 : static_cast<std::uint8_t>(CarattereGiro(i)));
    return b;
}

// An image with every byte set: its length bytes are clamped by the reader, its characters
// are the pattern's.
inline platform::Bytes ImmaginePiena(std::size_t size) {
    platform::Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b.SetU8(i, static_cast<std::uint8_t>(0x41 + (i * 11) % 26));
    return b;
}

template <class Rec> void ControllaCampiTesto(const std::vector<CampoTesto<Rec>>& campi) {
    const platform::Bytes immagine = ImmaginePiena(Rec::Size);
    const platform::Bytes base = Rec::FromBytes(immagine).ToBytes();
    ASSERT_EQ(base.size(), Rec::Size);
    for (const CampoTesto<Rec>& c : campi) {
        SCOPED_TRACE(c.nome);
        const std::size_t fine = c.offset + c.capacita; // last byte of the field
        ASSERT_LT(fine, Rec::Size);
        const std::vector<std::uint8_t> pieni = BytePieni(c.capacita);

        // Written at full width: the length byte and every character at the field's offset,
        // every other byte as before.
        for (const std::size_t lunghezza : {c.capacita, c.capacita + 1}) {
            SCOPED_TRACE(lunghezza == c.capacita ? "full width" : "one character past it");
            Rec r = Rec::FromBytes(base);
            c.scrivi(r, TestoPieno(lunghezza));
            const platform::Bytes scritto = r.ToBytes();
            ASSERT_EQ(scritto.size(), Rec::Size);
            EXPECT_EQ(scritto.U8(c.offset), c.capacita) << "length byte at " << c.offset;
            EXPECT_EQ(scritto.Raw(c.offset + 1, c.capacita), pieni);
            for (std::size_t i = 0; i < Rec::Size; ++i) {
                if (i >= c.offset && i <= fine) continue;
                ASSERT_EQ(scritto.U8(i), base.U8(i)) << "byte " << i << " outside the field";
            }
            EXPECT_EQ(c.leggi(Rec::FromBytes(scritto)), TestoPieno(c.capacita));
        }

        // Read from a file that fills the field: every character, nothing of the next byte.
        platform::Bytes pieno = base;
        pieno.SetU8(c.offset, static_cast<std::uint8_t>(c.capacita));
        pieno.SetRaw(c.offset + 1, pieni);
        const Rec letto = Rec::FromBytes(pieno);
        EXPECT_EQ(c.leggi(letto), TestoPieno(c.capacita));
        EXPECT_EQ(letto.ToBytes(), pieno) << "a full-width field read and written back";

        // A length byte past the capacity is clamped to it.
        if (c.capacita == 255) continue;
        pieno.SetU8(c.offset, static_cast<std::uint8_t>(c.capacita + 1));
        EXPECT_EQ(c.leggi(Rec::FromBytes(pieno)), TestoPieno(c.capacita));
    }
}
