/*
 * Sorts the mapping names into sets by the way they can mark a line, then answers a query by
 * hashing the pieces of the line where a name could stand. The constructor fills one set for
 * labels and one for each tag prefix; find_first probes them and keeps the lowest list index found
 * in a shared running best. The sets hold views of the names in the list, so the list must also
 * stay unchanged while the index is in use.
 */
#include "asmio/MappingIndex.h"

#include "asmio/asm_lines.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void MappingIndex::NameSet::Add(std::string_view name, std::size_t index)
{
    // A duplicate name keeps the index it already has; as the constructor adds in list order, that
    // is the lowest one.
    first.try_emplace(name, index);
    if (std::find(lengths.begin(), lengths.end(), name.size()) == lengths.end())
        lengths.push_back(name.size());
}

// Whole names ending right before `end`: no name character and no '@' before them.
void MappingIndex::NameSet::Lookup(std::string_view line, std::size_t end, std::size_t& best) const
{
    for (std::size_t len : lengths) {
        if (len > end)
            continue;
        // For "indoor:" and the name "door", end is 6 and at is 2; the 'n' before it belongs to a
        // longer name, so this length is skipped.
        const std::size_t at = end - len;
        if (at > 0 && (std_assembly::shared::is_name_char(line[at - 1]) || line[at - 1] == '@'))
            continue;
        auto it = first.find(line.substr(end - len, len));
        if (it != first.end() && it->second < best)
            best = it->second;
    }
}

// Names starting at `begin`; with `whole`, only those no name character follows.
void MappingIndex::NameSet::LookupFrom(std::string_view line, std::size_t begin, bool whole, std::size_t& best) const
{
    for (std::size_t len : lengths) {
        if (begin + len > line.size())
            continue;
        if (whole && begin + len < line.size() && std_assembly::shared::is_name_char(line[begin + len]))
            continue;
        auto it = first.find(line.substr(begin, len));
        if (it != first.end() && it->second < best)
            best = it->second;
    }
}

MappingIndex::MappingIndex(const std::vector<asm_sourcemapping>& mappings)
    : mappings_(mappings), first_invalid_(mappings.size())
{
    // Dialogue markers match as plain substrings.
    static constexpr std::string_view prefixes[] = {"|:opval ", "|:cond ", "|:table ", "|:dlg "};
    for (auto prefix : prefixes)
        markers_.push_back(Marker{prefix, prefix != "|:dlg ", {}});
    // The numbers follow the order of prefixes above, so the two must change together.
    auto marker = [this](asm_sourcetype type) -> NameSet& {
        switch (type) {
        case asm_sourcetype::opval: return markers_[0].names;
        case asm_sourcetype::cond: return markers_[1].names;
        case asm_sourcetype::table: return markers_[2].names;
        default: return markers_[3].names;
        }
    };
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        const auto& m = mappings[i];
        switch (m.type) {
        case asm_sourcetype::label:
        case asm_sourcetype::labelval: labels_.Add(m.name, i); break;
        case asm_sourcetype::table:
            labels_.Add(m.name, i);
            marker(m.type).Add(m.name, i);
            break;
        case asm_sourcetype::opval:
        case asm_sourcetype::cond:
        case asm_sourcetype::dlg: marker(m.type).Add(m.name, i); break;
        default:
            // Only the first invalid entry is kept, because a walk through the list would stop
            // there.
            if (first_invalid_ == mappings.size())
                first_invalid_ = i;
            break;
        }
    }
}

const asm_sourcemapping* MappingIndex::find_first(std::string_view line) const
{
    if (mappings_.empty())
        throw std::domain_error("mappings cannot be empty when calling find_first_mapping");
    std::size_t best = mappings_.size();
    // A comment line cannot mark a place by a label, but the tag search below still applies to it.
    if (!labels_.first.empty() && !std_assembly::shared::is_comment_line(line)) {
        for (std::size_t at = line.find(':'); at != std::string_view::npos; at = line.find(':', at + 1))
            labels_.Lookup(line, at, best);
    }
    if (line.find("|:") != std::string_view::npos) {
        for (const auto& m : markers_) {
            if (m.names.first.empty())
                continue;
            for (std::size_t at = line.find(m.prefix); at != std::string_view::npos; at = line.find(m.prefix, at + 1))
                m.names.LookupFrom(line, at + m.prefix.size(), m.whole, best);
        }
    }
    // An invalid entry at 2 throws when the best match is 5, but not when it is 1. With no invalid
    // entry first_invalid_ is the list size, which best never exceeds.
    if (first_invalid_ < best)
        throw std::domain_error("mapping " + mappings_[first_invalid_].name + " has an invalid type");
    return best < mappings_.size() ? &mappings_[best] : nullptr;
}
