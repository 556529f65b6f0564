#pragma once

#include "ui/FFBaseDlg.h"

#include <string>

// "Add INI Value": the key name, type and group of a new value of a values file. OK validates
// the value text with its type's validator; the caller writes what the dialog hands back.
class CDlgEditIniValue : public CFFBaseDlg {
public:
    // The lock flags: the key name field and the group field read only.
    static constexpr int LockKey = 1;
    static constexpr int LockGroup = 2;

    explicit CDlgEditIniValue(const Gui::ResourceInstance* resources = nullptr);

    const char* RuntimeClassName() const override { return "CDlgEditIniValue"; }
    bool OnInitDialog() override;
    void OnOK() override;

    void FillTypes();
    // Runs the chosen type's validator over the value field; on success the field holds the
    // normalised text.
    bool ValidateValue();

    bool upperHex = true;
    std::string labelText;
    std::string keyName;   // in and out
    std::string valueText; // in and out
    std::string typeName;  // out
    std::string group;     // in and out
    int lockFlags = 0;

private:
    void OnTypeChange();

    std::string m_previousType;
};
