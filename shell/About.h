#pragma once

#include "ui/ClearButton.h"
#include "ui/ClearStatic.h"
#include "ui/CloseButton.h"
#include "ui/DialogWithBackground.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>

// The About box: the program's icon, name and release, the credits and licences of the tools it
// uses, and three links to pages on this machine. Nothing is saved.
class CAbout : public CDialogWithBackground {
public:
    // Opens a link's target; false when nothing could open it.
    using LinkOpener = std::function<bool(const std::string& target)>;

    explicit CAbout(QWidget* parent = nullptr);
    const char* RuntimeClassName() const override { return "CAbout"; }
    bool OnInitDialog() override;

    // The targets of the three links (files of this machine, as file: addresses).
    static std::string SevenZipLicence();
    static std::string DatImportArticle();
    static std::string IconsArticle();

    // The release line: "<version> (<release text>)".
    static std::string ReleaseText();

    LinkOpener m_openLink; // set by the opener; without one the links do nothing
    const QImage* Icon() const { return m_icon.get(); }

protected:
    void PaintForeground(Gui::Canvas& canvas, const QRect& client) override;

private:
    void Open(const std::string& target);

    std::unique_ptr<QImage> m_icon;
    CClearStatic m_name;
    CClearStatic m_release;
    CClearButton m_ok;
    CCloseButton m_close;
};
