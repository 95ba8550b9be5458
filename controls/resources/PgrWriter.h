// Writing resource containers (format: PgrFormat.h). The resource packer builds the built-in
// containers with it at build time; tests build their own. The toolkit itself only reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Corv {

enum class PgrStorage {
    Auto,        // compressed when that is smaller, else as it is
    Raw,         // as it is (the reader must not take it for compressed data)
    Compressed,  // always in the pair-expansion form
};

struct PgrTextEntry {
    std::string key;  // upper-cased by the writer
    std::string value;
};

struct PgrItemSource {
    std::string name;
    std::vector<uint8_t> data;
    PgrStorage storage = PgrStorage::Auto;
};

struct PgrContainerSource {
    bool withHeader = true;
    // Keys and values are stored as strings scrambled on their own (item names stay plain unless
    // their first byte is 0x80 or above, which only a scrambled string may start with).
    bool scrambleTexts = true;
    std::vector<PgrTextEntry> texts;
    std::vector<PgrItemSource> items;

    void AddText(const std::string& key, const std::string& value) { texts.push_back({key, value}); }
    // A text entry `key` naming a new item `itemName` that holds data.
    void AddItem(const std::string& key, const std::string& itemName, std::vector<uint8_t> data,
                 PgrStorage storage = PgrStorage::Auto) {
        texts.push_back({key, itemName});
        items.push_back({itemName, std::move(data), storage});
    }
};

// The container's bytes; empty when the source cannot be written (a string to scramble longer than
// 511 characters, an item over 3,145,728 bytes that must be compressed, more than 4 GB in all).
std::vector<uint8_t> WritePgrContainer(const PgrContainerSource& source);

// Recomputes the check of a container (at H = 16 when it starts with a valid header, else 0) and,
// with a header, its total size and sum, after bytes were changed. Tests use it to make containers
// that pass the check but are hostile inside.
void PgrRewriteCheck(std::vector<uint8_t>& container);

}  // namespace Corv
