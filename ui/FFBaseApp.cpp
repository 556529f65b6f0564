/*
 * Keeps the current application object in one file-level pointer and loads what the dialogs share.
 * Construction makes the fonts and registers the object, InitInstance then reads the settings
 * before it sets up help from them, and destruction hands the pointer back.
 */
#include "ui/FFBaseApp.h"

#include "ui/imaging_helpers.h"

#include <QApplication>

namespace {
CFFBaseApp* g_app = nullptr;
// The icon resource of the program (IDR_MAINFRAME).
constexpr const char* kIconName = "IDR_MAINFRAME.PNG";
} // namespace

// m_outer copies g_app here, before the body overwrites it; nested objects must therefore go in
// reverse order of creation.
CFFBaseApp::CFFBaseApp() : m_settings(AppSettings::GetDefaultPath()), m_outer(g_app)
{
    m_fonts.Create();
    g_app = this;
}

CFFBaseApp::~CFFBaseApp()
{
    m_smallIcon.reset();
    m_largeIcon.reset();
    m_fonts.Destroy();
    if (g_app == this)
        g_app = m_outer;
}

CFFBaseApp* CFFBaseApp::Current()
{
    return g_app;
}

const Gui::ResourceInstance& CFFBaseApp::Resources() const
{
    return m_resources ? *m_resources : Gui::ProgramResources();
}

bool CFFBaseApp::InitInstance()
{
    // Tested first, so a refused start has read no settings.
    if (!QApplication::instance())
        return false;
    m_settings.Read();
    m_dialogIndex = Rc::BuildDialogIndex(Resources());
    InitHelp(m_settings.HelpTypeId, std::string(m_settings.HelpPath));
    return true;
}

int CFFBaseApp::ExitInstance()
{
    return 0;
}

// An invalid type leaves the help as it was: of type Invalid at start, so every request is refused.
void CFFBaseApp::InitHelp(int helpTypeId, const std::string& helpPath)
{
    m_help.Init(helpTypeId, helpPath);
}

bool CFFBaseApp::InvokeHelp(int dialogId, int controlId, int helpId)
{
    return m_help.Invoke(dialogId, controlId, helpId);
}

void CFFBaseApp::LoadIcons()
{
    m_smallIcon.reset();
    m_largeIcon.reset();
    std::unique_ptr<QImage> image = Imaging::LoadResourceImage(Resources(), kIconName, "PNG");
    // Both icons were emptied above, so a failed reload leaves none rather than stale ones.
    if (!image || image->isNull())
        return;
    // Ignoring the aspect ratio gives exactly 16 by 16 pixels; an oblong image is stretched.
    m_smallIcon = QPixmap::fromImage(image->scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_largeIcon = QPixmap::fromImage(image->scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
