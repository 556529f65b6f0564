#pragma once

#include "ui/AppSettings.h"
#include "ui/FontSet.h"
#include "ui/Help.h"
#include "ui/resource_script_reader.h"

#include <QPixmap>

#include <optional>
#include <string>

namespace Gui {
class ResourceInstance;
}

// The base of the application object: the application settings, the dialog index of our resource
// scripts, the help set-up, the four fonts and the icons. The program makes one; code anywhere
// reaches it through Current() and skips what needs it when there is none. One made while another
// lives (a test's own) is the current one until it goes.
class CFFBaseApp {
public:
    CFFBaseApp();
    virtual ~CFFBaseApp();
    CFFBaseApp(const CFFBaseApp&) = delete;
    CFFBaseApp& operator=(const CFFBaseApp&) = delete;

    // The application object, or nullptr.
    static CFFBaseApp* Current();

    // The window system's start (a Qt application must exist), then the settings file, the
    // dialog index and help. False when the window system is not there.
    virtual bool InitInstance();
    virtual int ExitInstance();
    // The program icon at 16 and 32 pixels; a missing or broken icon leaves that one empty.
    void LoadIcons();

    // Context help for a dialog (its template id), a control (-1 for none) and a help id.
    // Answered by the context help once it is set up; until then every request is refused.
    virtual bool InvokeHelp(int dialogId, int controlId, int helpId);
    // Sets up the context help from a help type and path (the settings' or the settings dialog's).
    virtual void InitHelp(int helpTypeId, const std::string& helpPath);

    AppSettings& Settings() { return m_settings; }
    const Rc::DialogIndex& DialogIndex() const { return m_dialogIndex; }
    const FontSet& Fonts() const { return m_fonts; }
    const std::optional<QPixmap>& SmallIcon() const { return m_smallIcon; }
    const std::optional<QPixmap>& LargeIcon() const { return m_largeIcon; }
    CHelp& Help() { return m_help; }
    const CHelp& Help() const { return m_help; }
    // The resources the dialog index and the icons come from.
    const Gui::ResourceInstance& Resources() const;

protected:
    // The resources the dialog index and the icons come from (tests give their own).
    void SetResources(const Gui::ResourceInstance* resources) { m_resources = resources; }

private:
    AppSettings m_settings;
    Rc::DialogIndex m_dialogIndex;
    CHelp m_help;
    FontSet m_fonts;
    std::optional<QPixmap> m_smallIcon;
    std::optional<QPixmap> m_largeIcon;
    const Gui::ResourceInstance* m_resources = nullptr;
    CFFBaseApp* m_outer = nullptr; // the one that was current before
};
