#pragma once

#include "platform/ui/resource_table.h"
#include "platform/ui/scripted_ui.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace UiTest {

// The application object of the test program (made by ui_test_main.cpp; offscreen platform, set by CTest).
inline QApplication& App() { return *static_cast<QApplication*>(QApplication::instance()); }

// A resource set made of texts held by the object.
class Resources {
public:
    Resources& Add(const std::string& name, const std::string& type, std::string bytes)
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

// Collects what the scripted mode reports, for tests that expect a failure.
struct Failures {
    std::vector<std::string> messages;
    Gui::ScriptedUi::FailFn Collector()
    {
        return [this](const std::string& m) { messages.push_back(m); };
    }
};

} // namespace UiTest
