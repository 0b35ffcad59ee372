#pragma once
// Hand-made bytes of drawing files, written field by field as the file layout states.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class ByteDisegno {
public:
    ByteDisegno& U8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    ByteDisegno& I16(std::int16_t v) { return Intero(static_cast<std::uint16_t>(v), 2); }
    ByteDisegno& I32(std::int32_t v) { return Intero(static_cast<std::uint32_t>(v), 4); }
    ByteDisegno& R(double v) { return Intero(std::bit_cast<std::uint64_t>(v), 8); }
    // A short string of Windows-1252 bytes; with `campo` padded with zeros to that size.
    ByteDisegno& Stringa(const std::string& s, std::size_t campo = 0) {
        b.push_back(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        if (campo) b.insert(b.end(), campo - 1 - s.size(), 0);
        return *this;
    }
    ByteDisegno& Vertici(std::initializer_list<std::pair<double, double>> vertici) {
        for (const auto& [x, y] : vertici) R(x).R(y);
        return *this;
    }
    // The 9 bytes "00000000" of the pen, brush and fill records.
    ByteDisegno& Riempitivo() { return Stringa("00000000"); }
    // A font block: name in 21 bytes, height, colour index, bold, italic, underline, strikeout.
    ByteDisegno& Font(const std::string& nome, double altezza, double colore,
                      std::initializer_list<std::uint8_t> stili) {
        Stringa(nome, 21).R(altezza).R(colore);
        for (std::uint8_t s : stili) U8(s);
        return *this;
    }
    // A title of 256 bytes, its first ones `testo`.
    ByteDisegno& Titolo(const std::string& testo = "") {
        std::vector<std::uint8_t> t(256, 0);
        for (std::size_t i = 0; i < testo.size() && i < 256; ++i)
            t[i] = static_cast<std::uint8_t>(testo[i]);
        b.insert(b.end(), t.begin(), t.end());
        return *this;
    }
    // A molecule's tag and record up to its entities.
    ByteDisegno& Molecola(std::int32_t codice, double x, double y, std::int32_t numero,
                          const std::string& nome = "", std::uint8_t attributo = 0,
                          std::int32_t colore = 256, std::int32_t riserva = 0) {
        return I32(codice).R(x).R(y).I32(numero).Stringa(nome).U8(attributo).I32(colore).I32(
            riserva);
    }
    ByteDisegno& Entita(std::int16_t tipo, std::int32_t tag) { return I16(tipo).I32(tag); }
    ByteDisegno& FineMolecola() { return I16(0); }
    ByteDisegno& Fine() { return I32(0); }
    ByteDisegno& Accoda(const std::vector<std::uint8_t>& altri) {
        b.insert(b.end(), altri.begin(), altri.end());
        return *this;
    }

    std::vector<std::uint8_t> b;

private:
    ByteDisegno& Intero(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
};
