#pragma once
// What the editor benchmarks share: the offscreen application and the generated demo ROM project,
// made once per benchmark program (tools/fixturegen demo, seed 1) and loaded as the program loads it.
#include "platform/os/ProcessRunner.h"
#include "platform/os/TempFolder.h"
#include "project/VarnholdProject.h"
#include "ui/AppSettings.h"

#include <QApplication>
#include <QByteArray>

#include <memory>
#include <string>

namespace BenchSupport {

// The program's application object on the offscreen platform; the name of the first call is kept.
inline QApplication& OffscreenApp(const char* programName)
{
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct RomDemo {
    std::string folder;
    std::unique_ptr<AppSettings> settings;
    CVarnholdProject project;
    bool ok = false; // generated and loaded
};

// The demo ROM project in a temporary folder named after the benchmark; generated on the first call.
inline RomDemo& SharedRomDemo(const char* folderName)
{
    static RomDemo* demo = [folderName] {
        auto* d = new RomDemo;
        d->folder = Os::TempFolder::CreateFolder(folderName);
        Os::ProcessRequest request;
        request.program = TOLVANE_PYTHON;
        request.args = {TOLVANE_FIXTUREGEN, "demo", "--out", d->folder, "--seed", "1", "--no-zip"};
        request.working_folder = d->folder;
        request.timeout_ms = 120000;
        const Os::ProcessResult r = Os::RunProcess(request);
        if (!r.started || r.exit_code != 0)
            return d;
        d->settings = std::make_unique<AppSettings>(d->folder + "/unused.appsettings");
        d->ok = d->project.LoadProject(d->folder + "/Demo/Demo.do1rom").success && d->project.LoadRomSize().success &&
                d->project.LoadSharedData().empty();
        d->project.ApplicationSettings = d->settings.get();
        return d;
    }();
    return *demo;
}

} // namespace BenchSupport
