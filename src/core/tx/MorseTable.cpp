/*
 * Builds the CW character table from a constant list and finds dot-dash strings by linear search.
 * The constructor copies the 60 entries into the 1-based Alphabet and Codes arrays. MorseLookup
 * scans them in table order, so the first match wins: 0xD1 and 0xF1 share one code, and an unknown
 * byte yields a single space.
 */
#include "core/tx/MorseTable.h"

namespace vestra {

namespace {

struct Entry {
    unsigned char character;
    std::string_view code;
};

// International Morse Code for letters and digits, then punctuation and the
// accented letters, in lookup order.
constexpr std::array<Entry, MorseTable::Size> Entries = {{
    {'A', ".-"},     {'B', "-..."},    {'C', "-.-."},   {'D', "-.."},    {'E', "."},       {'F', "..-."},
    {'G', "--."},    {'H', "...."},    {'I', ".."},     {'J', ".---"},   {'K', "-.-"},     {'L', ".-.."},
    {'M', "--"},     {'N', "-."},      {'O', "---"},    {'P', ".--."},   {'Q', "--.-"},    {'R', ".-."},
    {'S', "..."},    {'T', "-"},       {'U', "..-"},    {'V', "...-"},   {'W', ".--"},     {'X', "-..-"},
    {'Y', "-.--"},   {'Z', "--.."},    {'0', "-----"},  {'1', ".----"},  {'2', "..---"},   {'3', "...--"},
    {'4', "....-"},  {'5', "....."},   {'6', "-...."},  {'7', "--..."},  {'8', "---.."},   {'9', "----."},
    {'?', "..--.."}, {'/', "-..-."},   {'+', ".-.-."},  {'=', "-...-"},  {'.', ".-.-.-"},  {',', "--..--"},
    {'(', "-.--."},  {')', "-.--.-"},  {'-', "-....-"}, {'_', "..--.-"}, {'\'', ".----."}, {':', "---..."},
    {';', "-.-.-."}, {'$', "...-..-"}, {0x8F, ".-.-"},  {0x85, ".--.-"}, {0x9F, "----"},   {0x90, "..-.."},
    {0xA5, "--.--"}, {0x95, "---."},   {0x97, "..--"},  {0x80, "-.-.."}, {0xD1, "--..--"}, {0xF1, "--..--"},
}};

}  // namespace

MorseTable::MorseTable()
{
    // Entry k - 1 goes to slot k. Slot 0 stays zero and is never scanned, so byte 0 only matches
    // if an entry holds it.
    for (int k = 1; k <= Size; ++k) {
        Alphabet[k] = Entries[k - 1].character;
        Codes[k] = Entries[k - 1].code;
    }
}

std::string_view MorseTable::MorseLookup(unsigned char character) const
{
    for (int k = 1; k <= Size; ++k)
        if (Alphabet[k] == character) return Codes[k];
    // The single space is returned for any byte not in the table, including lower-case letters.
    return " ";
}

}  // namespace vestra
