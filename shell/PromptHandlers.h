#pragma once
// The project layer has no windows: it asks the user through handlers that the program installs.
// For as long as this object lives they show through the prompt service: the question whether a
// library outside the program folder may load (answers remembered in the settings given), the
// upgrade's and the compile command's questions, and the assembly library's failure reports.
class AppSettings;

class PromptHandlers {
public:
    explicit PromptHandlers(AppSettings* settings);
    ~PromptHandlers();
    PromptHandlers(const PromptHandlers&) = delete;
    PromptHandlers& operator=(const PromptHandlers&) = delete;
};
