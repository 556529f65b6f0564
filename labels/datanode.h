#pragma once
// The entry of every name list: a text to show and the value it stands for (an index, a game
// number, a ROM offset), and the callable shapes through which editors pass list makers, label
// writers and text transforms around. No Qt here: the decoding links without it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CVarnholdProject;

// A plain value: a copy, assignment or swap never shares the source's fields, so lists of them
// can be copied, joined and sorted freely.
template <class T>
struct datanode {
    std::string name;
    T value{};

    datanode() = default;
    datanode(std::string text, T v) : name(std::move(text)), value(std::move(v)) {}

    std::string GetName() const { return name; }
    bool operator==(const datanode&) const = default;
};

template <class T>
void swap(datanode<T>& a, datanode<T>& b) noexcept
{
    using std::swap;
    swap(a.name, b.name);
    swap(a.value, b.value);
}

// The names of a list, in order.
template <class T>
std::vector<std::string> GetNodeNames(std::vector<datanode<T>> nodes)
{
    std::vector<std::string> names;
    names.reserve(nodes.size());
    for (auto& node : nodes)
        names.push_back(std::move(node.name));
    return names;
}

using EntriesFunc = std::function<std::vector<datanode<int>>(CVarnholdProject& project, bool showIndex)>;
using EntryFunc = std::function<datanode<int>(CVarnholdProject& project, int index, bool showIndex)>;
using LabelWriteFunc = std::function<void(CVarnholdProject& project, int index, std::string text)>;
// Takes the entry's zero-based number in its pointer table and the decoded text; returns the
// text to show.
using TextTransformFunc = std::function<std::string(int number, std::string text)>;
