#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Application.h"
#include "Unit1.h"

namespace {

// Qt aborts when it finds no display; say so in one line and fail instead.
bool HaveDisplay() {
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char *x11 = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void QuitOnFatal(QtMsgType type, const QMessageLogContext &, const QString &message) {
    std::fprintf(stderr, "norvessa: %s\n", qPrintable(message.section('\n', 0, 0)));
    if (type == QtFatalMsg) std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char *argv[]) {
    if (!HaveDisplay()) {
        std::fputs("norvessa: no display to open the window on (DISPLAY is not set)\n", stderr);
        return EXIT_FAILURE;
    }
    const QtMessageHandler qtHandler = qInstallMessageHandler(QuitOnFatal);
    Application application(argc, argv);
    qInstallMessageHandler(qtHandler);

    Application::setApplicationName("norvessa");
    Application::setApplicationDisplayName("Norvessa");
    // The window goes before the application object, as it is closed.
    const auto window = std::make_unique<TForm1>();
    Form1 = window.get();
    Form1->show();
    const int status = application.exec();
    Form1 = nullptr;
    return status;
}
