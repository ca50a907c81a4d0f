// The reference beside the desktop's start: an empty Qt window of the desktop's size, in a program
// that links Qt Widgets and nothing of ours, ending at its first frame drawn as the desktop's helper
// does (one byte to descriptor 3).
#include <QApplication>
#include <QWidget>

#include <unistd.h>

namespace {
class Window : public QWidget
{
public:
    bool drawn = false;

protected:
    void paintEvent(QPaintEvent*) override { drawn = true; }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window;
    window.resize(720, 480);
    window.show();
    while (!window.drawn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const char byte = 1;
    if (write(3, &byte, 1) != 1) return 1;
    _exit(0);
}
