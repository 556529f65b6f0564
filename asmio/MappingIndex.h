#pragma once
// Finds the first mapping (in list order) that marks a line, with the same answers as testing
// every mapping in turn, but in time that grows with the line and not with the list: the names
// (whole names, but for dialogue markers) are looked up at the places where a marker can end
// (each ':' and after each tag prefix).
#include "core/asm_sourcemapping.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

class MappingIndex {
public:
    // The list must outlive the index.
    explicit MappingIndex(const std::vector<asm_sourcemapping>& mappings);

    // Null when no mapping marks the line. Throws as the mapping tests do: std::domain_error for an
    // empty list, and for an invalid mapping type once no earlier mapping matched.
    const asm_sourcemapping* find_first(std::string_view line) const;

    std::size_t IndexOf(const asm_sourcemapping* mapping) const
    {
        return static_cast<std::size_t>(mapping - mappings_.data());
    }

private:
    struct NameSet {
        std::unordered_map<std::string_view, std::size_t> first; // name -> lowest list index
        std::vector<std::size_t> lengths;                        // distinct name lengths
        void Add(std::string_view name, std::size_t index);
        void Lookup(std::string_view line, std::size_t end, std::size_t& best) const;
        void LookupFrom(std::string_view line, std::size_t begin, bool whole, std::size_t& best) const;
    };
    struct Marker {
        std::string_view prefix; // "|:opval " and so on
        bool whole;              // the name must not run on into further name characters
        NameSet names;
    };

    const std::vector<asm_sourcemapping>& mappings_;
    NameSet labels_; // label, labelval and the label form of table
    std::vector<Marker> markers_;
    std::size_t first_invalid_;
};
