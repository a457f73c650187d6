#pragma once

#include <array>
#include <string_view>

namespace vestra {

// Morse codes of the characters CW can send: letters, digits, punctuation and
// a few accented letters matched by their Windows-1252 byte.
class MorseTable {
public:
    MorseTable();

    // Dots and dashes of the first table entry holding `character`; a single
    // space for a character the table does not know.
    std::string_view MorseLookup(unsigned char character) const;

    static constexpr int Size = 60;

private:
    std::array<unsigned char, Size + 1> Alphabet{};  // position 0 unused
    std::array<std::string_view, Size + 1> Codes{};
};

}  // namespace vestra
