#pragma once
// Progress sink of long operations. Callers take it by pointer; a null pointer shows nothing.
// None of the operations reports a failure, and an implementation may ignore the range and the
// steps (the waiting dialog shows only the status text).

class IProgress {
public:
    virtual ~IProgress() = default;

    // Extends the progress range by count steps.
    virtual void AddRange(int count) = 0;
    // Shows a status text such as "Loading constants...".
    virtual void SetStatus(const char* text) = 0;
    // Advances one step.
    virtual void StepProgress() = 0;
};
