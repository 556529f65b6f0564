#pragma once
// A resource set made of texts that the object holds, for tests of code that reads resources.
#include "platform/ui/resource_table.h"

#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

class TestResources {
public:
    TestResources& Add(const std::string& name, const std::string& type, std::string bytes)
    {
        texts_.push_back(std::make_unique<std::string>(std::move(bytes)));
        const std::string& t = *texts_.back();
        res_.Add(name, type, {reinterpret_cast<const unsigned char*>(t.data()), t.size()});
        return *this;
    }
    const Gui::ResourceInstance& Get() const { return res_; }

private:
    std::vector<std::unique_ptr<std::string>> texts_;
    Gui::ResourceInstance res_;
};

} // namespace TestSupport
