#pragma once

#include "platform/ui/dialog.h"

#include <string>

class CVarnholdProject;

// Brings data from outside into the open project: the view settings and labels of the older
// editor's DAT file, and the values, labels and dialogue files of another project. Every check of
// both parts runs before anything changes; each part then either changes all it should or
// nothing: a part that fails while replacing puts back what it had already replaced.
class CDlgImport : public Gui::Dialog {
public:
    explicit CDlgImport(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    CVarnholdProject* m_proj = nullptr; // borrowed from the opener

private:
    void UpdateControls();
    void OnBrowseDat();
    void OnBrowseProject();
    bool IsChecked(int id);
    // The project part's checks; the empty text when every checked kind can be copied.
    std::string CheckProjectPart(const std::string& other);
    // Replaces the project's files from the other project; the empty text on success.
    std::string ImportProjectFiles(const std::string& other);
};
