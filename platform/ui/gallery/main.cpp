// Shows the gallery window; with --png <file> it renders the window to a PNG file and ends.
#include "platform/ui/gallery/frmGaleria.h"
#include "platform/ui/testing/Driver.h"

#include <QApplication>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    ui::gallery::frmGaleria form;
    if (argc == 3 && std::string(argv[1]) == "--png") {
        form.Show();
        const bool ok = ui::testkit::SaveScreenshot(form, argv[2]);
        std::printf("%s %s\n", ok ? "wrote" : "could not write", argv[2]);
        return ok ? 0 : 1;
    }
    form.Show();
    while (form.IsLoaded()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
