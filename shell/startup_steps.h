#pragma once
// What the start-up loop drives: the welcome dialog, which lets the user choose an action, and the
// project generator, which performs every other action and returns the next one.
#include <memory>
#include <string>

class AppSettings;

// The welcome dialog as the loop sees it. DoModal gives IDOK when the user chose something.
class IWelcomeStep {
public:
    virtual ~IWelcomeStep() = default;
    virtual int DoModal() = 0;
    virtual std::string ChosenAction() const = 0;
    // What the choice is about (a ROM file, a recent project); kept from the last run.
    virtual std::string ChosenPath() const = 0;
};

// The project generator as the loop sees it. Never throws; always returns the next action.
class IActionStep {
public:
    virtual ~IActionStep() = default;
    virtual std::string ProcessAction(const std::string& action, const std::string& path) = 0;
};

// The program's welcome dialog and generator, both working on the loop's settings copy.
std::unique_ptr<IWelcomeStep> MakeWelcomeStep(AppSettings* settings);
std::unique_ptr<IActionStep> MakeActionStep(AppSettings* settings);
